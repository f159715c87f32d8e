// Sort of a coordinate job as the lines come out of it: the table is filled from the lines (up to
// the edition's capacity), and its complete rows are written back in order. A downloaded or
// decoded job is stored in this form.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"

// Keeps the first `profile.MaxRecords` lines, drops those without a name, N, E or Z, and
// recomposes the others from their trimmed fields.
std::vector<std::string> SortJobLines(const EditionProfile& profile, const std::vector<std::string>& lines);
