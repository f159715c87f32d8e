// The one table of exchange formats: every format once under its command-line name, and in step
// with what each edition offers and what its file dialogs show.
#include <gtest/gtest.h>

#include <iterator>

#include "exchange/exchange_formats.h"
#include "exchange/format_table.h"

namespace {

using F = ExchangeFormat;

struct NamedFormat {
  const char* name;
  ExchangeFormat format;
};

// The names the command line has always taken.
const NamedFormat kNames[] = {
    {"pts", F::TopconPts}, {"scs2002", F::Scs2002}, {"sv300", F::Sv300},     {"cass", F::Cass5},
    {"csv", F::CommaText}, {"dxf", F::AutocadDxf},  {"user", F::UserDefined}};

TEST(FormatTable, EveryFormatOnceUnderItsName) {
  ASSERT_EQ(ExchangeFormatTable().size(), std::size(kNames));
  for (const NamedFormat& n : kNames) {
    EXPECT_STREQ(ExchangeFormatRow(n.format).Name, n.name);
    ExchangeFormat found = F::TopconPts;
    ASSERT_TRUE(ExchangeFormatByName(n.name, &found)) << n.name;
    EXPECT_EQ(found, n.format) << n.name;
  }
}

TEST(FormatTable, NamesAreExact) {
  for (const char* name : {"CSV", "Pts", "", " pts", "pts ", "txt", "cass5"}) {
    ExchangeFormat found = F::UserDefined;
    EXPECT_FALSE(ExchangeFormatByName(name, &found)) << "'" << name << "'";
    EXPECT_EQ(found, F::UserDefined) << "'" << name << "'";
  }
}

TEST(FormatTable, NameListsForEachWay) {
  EXPECT_EQ(ExportFormatNames(), "pts scs2002 sv300 cass csv dxf user");
  EXPECT_EQ(ImportFormatNames(), "pts scs2002 sv300 cass csv");
}

TEST(FormatTable, EditionsOfferOnlyWhatEachFormatDoes) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    for (ExchangeFormat f : p->ExportFormats)
      EXPECT_TRUE(ExchangeFormatRow(f).Exports()) << p->DirName;
    for (ExchangeFormat f : p->ImportFormats)
      EXPECT_TRUE(ExchangeFormatRow(f).Imports()) << p->DirName;
  }
}

TEST(FormatTable, DialogEntriesOfferTheTablesPatterns) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    std::vector<FileFilter> filters = ExportFilters(*p, ExportFallbackUserDefFormat(*p));
    const std::vector<FileFilter> imports = ImportFilters(*p);
    filters.insert(filters.end(), imports.begin(), imports.end());
    for (const FileFilter& filter : filters) {
      if (filter.Format == F::UserDefined) continue;  // the layout's own extension
      EXPECT_EQ(filter.Pattern, ExchangeFormatRow(filter.Format).Pattern) << p->DirName;
    }
  }
}

}  // namespace
