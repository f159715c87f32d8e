// The readers of the makers' files and of the program's own listings. Each comes with two tests
// of a line for recognising a file: whether the line can open such a file, and whether it can
// stand anywhere in one.
#pragma once

#include <memory>
#include <string>

#include "edition/edition_profile.h"
#include "survey/observation_reader.h"

std::unique_ptr<ObservationReader> MakeListingReader(const EditionProfile& edition);
bool ListingOpens(const std::string& line);
bool ListingBelongs(const std::string& line);

std::unique_ptr<ObservationReader> MakeGsiReader(const EditionProfile& edition);
bool GsiOpens(const std::string& line);
bool GsiBelongs(const std::string& line);

std::unique_ptr<ObservationReader> MakeSdr33Reader(const EditionProfile& edition);
bool Sdr33Opens(const std::string& line);
bool Sdr33Belongs(const std::string& line);

std::unique_ptr<ObservationReader> MakeRw5Reader(const EditionProfile& edition);
bool Rw5Opens(const std::string& line);
bool Rw5Belongs(const std::string& line);

std::unique_ptr<ObservationReader> MakeNikonRawReader(const EditionProfile& edition);
bool NikonRawOpens(const std::string& line);
bool NikonRawBelongs(const std::string& line);

std::unique_ptr<ObservationReader> MakeGts7Reader(const EditionProfile& edition);
bool Gts7Opens(const std::string& line);
bool Gts7Belongs(const std::string& line);
