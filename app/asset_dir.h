#pragma once
// Where the game's assets are: beside an installed program (<prefix>/share/ninefold/assets,
// found from the program's own path, so an installed tree can be moved), else the source
// tree's assets/ the program was built from.
#include <string>

std::string AssetDir();
