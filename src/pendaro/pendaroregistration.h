#pragma once
// Gives the lower layers the second family: its thread class, its connect
// and disconnect commands, whether a copy of its library is free, and the
// ports and drives its connections use. The program calls it once at
// start-up, before the toolkit runs.
void RegisterSecondFamily();
