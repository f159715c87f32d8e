// The screen's GBK conversions live beside the printer canvas, which draws document bytes too.
#pragma once

#include "qtprint/gbk_text.h"
