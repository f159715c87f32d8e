// The cold start the window benchmarks time from the entry of main().
#pragma once

// Creates, shows and paints the first main window of the process, then closes it.
void ShowFirstWindow();

extern double g_coldStartMilliseconds;
