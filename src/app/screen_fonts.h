// The fonts the windows name, mapped to installed look-alikes: a serif and a sans of the same
// metrics for the Western faces, WenQuanYi Zen Hei for the Chinese ones and as the fallback for
// any Chinese text.
#pragma once

#include <QFont>

#include "edition/edition_profile.h"

QFont ScreenFont(ScreenFace face, int pixelSize, bool bold = false);
