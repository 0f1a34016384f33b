/*
 * Checks the form in which texts are compared: each row gives a text and the exact key SearchKey
 * must make of it, covering case, accents, punctuation and scripts that are not Latin.
 */
#include <gtest/gtest.h>

#include "places/search_key.h"

namespace velmora::places {
namespace {

struct KeyCase {
    const char* Name;
    const char* Text;
    const char* Key;
};

class SearchKeyTest : public ::testing::TestWithParam<KeyCase> {};

// The comparison is byte for byte, so a stray blank in the key fails too.
TEST_P(SearchKeyTest, GivesTheComparedForm) {
    EXPECT_EQ(SearchKey(GetParam().Text), GetParam().Key);
}

const KeyCase KeyCases[] = {
    {"accents", "São Paulo", "sao paulo"},
    {"capitals and hyphen", "SAO-PAULO", "sao paulo"},
    {"sharp s folds to ss", "Gießen", "giessen"},
    {"stroke letters", "Łódź Tromsø", "lodz tromso"},
    {"ligature", "Æro", "aero"},
    {"blanks and punctuation at the ends", "  St. Petersburg! ", "st petersburg"},
    {"zone id keeps its slashes", "America/Indiana/Indianapolis", "america/indiana/indianapolis"},
    {"underscore parts a word", "America/New_York", "america/new york"},
    {"apostrophe joins", "N'Djamena", "ndjamena"},
    {"non-Latin letters stay", "Москва", "москва"},
    {"nothing but punctuation", " - ", ""},
};

INSTANTIATE_TEST_SUITE_P(Texts, SearchKeyTest, ::testing::ValuesIn(KeyCases), [](const auto& row) {
    std::string name = row.param.Name;
    // Row names are free text, while test names allow no blanks or hyphens. The cast matters
    // because isalnum is undefined for negative char values.
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
});

} // namespace
} // namespace velmora::places
