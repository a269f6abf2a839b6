#pragma once
// The back key (Escape on a desktop): the topmost dialog closes, as its close button would;
// with no dialog open during a game, the pause window opens (and the next press closes it).
// Answers whether the press did something.
bool OnBackKey();
