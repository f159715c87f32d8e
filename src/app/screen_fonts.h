// The fonts the windows name, mapped to installed look-alikes: a serif and a sans of the same
// metrics for the Western faces, WenQuanYi Zen Hei for the Chinese ones and as the fallback for
// any Chinese text.
#pragma once

#include <QFont>

#include "edition/edition_profile.h"

QFont ScreenFont(ScreenFace face, int pixelSize, bool bold = false);

// The listings' font: fixed pitch, so that the columns of a listing line up. With `cjk` (the
// Chinese edition) a face whose ideographs are exactly two Latin signs wide, as their GBK bytes
// count, comes first.
QFont ListingScreenFont(int pixelSize, bool cjk);
