/*
 * Defines the static host pointer, which starts out null.
 */
#include "board/board_host.h"

BoardHost* BoardHost::inst = nullptr;
