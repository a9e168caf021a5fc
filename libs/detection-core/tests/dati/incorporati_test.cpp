#include "dati/incorporati.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace velocarta::dati {
namespace {

TEST(DatiIncorporati, CarryTheDataFilesWhole) {
    // Both files end in a newline, one record a line.
    EXPECT_TRUE(nomi_battesimo_txt.starts_with("aaliyah\n"));
    EXPECT_TRUE(nomi_battesimo_txt.ends_with("\n"));
    EXPECT_GT(std::ranges::count(nomi_battesimo_txt, '\n'), 3000);
    EXPECT_TRUE(npa_localita_tsv.starts_with("1000\tLausanne 25\tVD\n"));
    EXPECT_GT(std::ranges::count(npa_localita_tsv, '\n'), 4000);
    EXPECT_EQ(npa_localita_tsv.find('\0'), std::string_view::npos);
}

}  // namespace
}  // namespace velocarta::dati
