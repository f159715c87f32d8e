// The "sdr33" observation reader and the reduction behind it, on any bytes: see
// fuzz_survey_check.h for what must hold.
#include "fuzz_survey_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::CheckSurveyReader("sdr33", data, size);
  return 0;
}
