// The edition this deliverable was built as; defined once per executable by a generated file.
#pragma once

#include "edition/edition_profile.h"

const EditionProfile& CurrentEdition();
