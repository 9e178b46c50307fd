/*
 * Checks two catalogues of embedded files, the product's and the framework's, through one table of
 * pointers so that the same loops cover both. The listing tests compare names, order and sizes
 * with fixed expectations. The lookup tests show that data is found by a 32-bit hash of the name
 * alone: they build other names with the same hash and expect the same data. The lookup of
 * original file names, in contrast, has to compare the whole text. Names that are not held must
 * give null, and a size of 0 where a size is returned.
 */
#include <BinaryData.h>
#include <FrameworkBinaryData.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    // names and originalFilenames run in parallel: index i means the same entry in both, and in
    // expectedFiles. The arrays belong to the generated resource code; only the expected list is
    // owned here.
    struct Catalogue
    {
        const char* label;
        const char* const* names;
        const char* const* originalFilenames;
        int size;
        const char* (*getNamedResource) (const char*, int&);
        const char* (*getNamedResourceOriginalFilename) (const char*);
        std::vector<std::string> expectedFiles;
    };

    const Catalogue framework { "framework",
                                FrameworkBinaryData::namedResourceList,
                                FrameworkBinaryData::originalFilenames,
                                FrameworkBinaryData::namedResourceListSize,
                                FrameworkBinaryData::getNamedResource,
                                FrameworkBinaryData::getNamedResourceOriginalFilename,
                                { "banner.png", "courier_new.ttf", "courier_new_bold.ttf", "font_bold.otf",
                                  "font_regular.otf", "settings.png", "source_sans_pro.otf" } };

    const Catalogue product { "product",
                              BinaryData::namedResourceList,
                              BinaryData::originalFilenames,
                              BinaryData::namedResourceListSize,
                              BinaryData::getNamedResource,
                              BinaryData::getNamedResourceOriginalFilename,
                              { "About.png", "Background.png", "KnobAttack.png", "KnobFilter.png", "KnobMix.png",
                                "KnobSustain.png", "KnobTune.png", "Led.png", "Power.png" } };

    const Catalogue* const catalogues[] { &framework, &product };

    // The lookup's hash, written out independently: bytes read as signed.
    std::uint32_t nameHash (const char* name)
    {
        std::uint32_t hash = 0;

        // The casts fix the sign whatever the platform's char is: 0xEB becomes -21, which as an
        // unsigned value subtracts 21 modulo 2^32. For "Led_png" the steps run 76, then 76 * 31 +
        // 101 = 2457, and so on to 0x66611DD5. An empty name gives 0; null is not allowed.
        for (auto* c = name; *c != 0; ++c)
            hash = 31u * hash + static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<signed char> (*c)));

        return hash;
    }

    std::string resourceNameOf (std::string fileName)
    {
        // Turns the first dot into an underscore, as in "courier_new.ttf" to "courier_new_ttf".
        // The name must contain a dot, since the result of find is used as an index unchecked.
        fileName[fileName.find ('.')] = '_';
        return fileName;
    }

    /**
        A name unlike any entry's ("Quillet" and seven letters from 'A' to '_')
        whose hash, worked out as above, is `target`.
    */
    std::string nameWithHash (std::uint32_t target)
    {
        // 'A' to '_' are 31 characters, one for each digit in base 31. Seven digits are needed to
        // reach every 32-bit value: 31^6 is about 0.89e9, below 2^32, and 31^7 is about 27.5e9,
        // above it.
        constexpr int numLetters = 7;
        constexpr std::uint32_t firstLetter = 'A';
        std::string name = "Quillet";

        // The prefix and the letters' common part, then the letters' offsets
        // from 'A' as the digits of what remains, in base 31.
        std::uint32_t scale = 1, lettersAtA = 0;
        for (int i = 0; i < numLetters; ++i)
        {
            lettersAtA += firstLetter * scale;
            scale *= 31u;
        }

        // Each letter appended multiplies the hash so far by 31, so the prefix counts scale = 31^7
        // times. All of this is unsigned arithmetic modulo 2^32, where a wrap below zero still
        // gives the right digits.
        auto remainder = target - scale * nameHash (name.c_str()) - lettersAtA;
        std::string letters (numLetters, ' ');

        // The last letter has weight 1, so the digits are filled in from the end. A remainder of
        // 33 gives 2, 'C', then 1, 'B', then zeros: "AAAAABC".
        for (int i = numLetters - 1; i >= 0; --i)
        {
            letters[(size_t) i] = (char) (firstLetter + remainder % 31u);
            remainder /= 31u;
        }

        return name + letters;
    }
}

TEST (ResourceCatalogue, ListsItsFilesInByteOrderOfTheirNames)
{
    for (auto* catalogue : catalogues)
    {
        SCOPED_TRACE (catalogue->label);
        // Stops the test on a wrong count, since the loop indexes expectedFiles by the catalogue's
        // own size.
        ASSERT_EQ (catalogue->size, static_cast<int> (catalogue->expectedFiles.size()));

        for (int i = 0; i < catalogue->size; ++i)
        {
            EXPECT_EQ (catalogue->originalFilenames[i], catalogue->expectedFiles[(size_t) i]);
            EXPECT_EQ (catalogue->names[i], resourceNameOf (catalogue->expectedFiles[(size_t) i]));

            if (i > 0)
            {
                // Strictly less, so a duplicate fails as well. In byte order capitals come before
                // small letters and '.' before '_', which puts "courier_new.ttf" ahead of
                // "courier_new_bold.ttf".
                EXPECT_LT (std::strcmp (catalogue->originalFilenames[i - 1], catalogue->originalFilenames[i]), 0);
            }
        }
    }
}

TEST (ResourceCatalogue, FindsEveryListedEntryWithItsSize)
{
    for (auto* catalogue : catalogues)
    {
        for (int i = 0; i < catalogue->size; ++i)
        {
            SCOPED_TRACE (catalogue->names[i]);
            // Starts below zero so that a lookup which leaves the size untouched fails the check.
            int size = -1;
            const auto* data = catalogue->getNamedResource (catalogue->names[i], size);

            ASSERT_NE (data, nullptr);
            EXPECT_GT (size, 0);
            EXPECT_STREQ (catalogue->getNamedResourceOriginalFilename (catalogue->names[i]),
                          catalogue->originalFilenames[i]);
        }
    }
}

TEST (ResourceCatalogue, LookupsAgreeWithTheDirectSymbols)
{
    struct Direct
    {
        const char* name;
        const char* (*lookup) (const char*, int&);
        const char* data;
        int size;
    };

    const Direct entries[] {
        { "Background_png", BinaryData::getNamedResource, BinaryData::Background_png, BinaryData::Background_pngSize },
        { "About_png", BinaryData::getNamedResource, BinaryData::About_png, BinaryData::About_pngSize },
        { "Led_png", BinaryData::getNamedResource, BinaryData::Led_png, BinaryData::Led_pngSize },
        { "banner_png", FrameworkBinaryData::getNamedResource, FrameworkBinaryData::banner_png,
          FrameworkBinaryData::banner_pngSize },
        { "source_sans_pro_otf", FrameworkBinaryData::getNamedResource, FrameworkBinaryData::source_sans_pro_otf,
          FrameworkBinaryData::source_sans_pro_otfSize },
    };

    for (const auto& entry : entries)
    {
        SCOPED_TRACE (entry.name);
        int size = 0;
        // Compares addresses, not contents: the lookup must return the embedded array itself.
        EXPECT_EQ (entry.lookup (entry.name, size), entry.data);
        EXPECT_EQ (size, entry.size);
    }
}

TEST (ResourceCatalogue, FindsEveryEntryByItsHashAlone)
{
    // Two hashes worked out by hand, then every entry's through the rule.
    struct Expected
    {
        const Catalogue* catalogue;
        const char* name;
        std::uint32_t hash;
    };

    // The two literal hashes do not come from nameHash, so they also tie that function to fixed
    // numbers.
    std::vector<Expected> expected { { &product, "Led_png", 0x66611DD5u }, { &framework, "banner_png", 0xC286EA96u } };

    for (auto* catalogue : catalogues)
        for (int i = 0; i < catalogue->size; ++i)
            expected.push_back ({ catalogue, catalogue->names[i], nameHash (catalogue->names[i]) });

    for (const auto& entry : expected)
    {
        const auto name = nameWithHash (entry.hash);
        SCOPED_TRACE (entry.name + std::string (" as ") + name);
        // Confirms that the built name hits the hash and differs from the entry's own, so that a
        // match below can only come from the hash.
        ASSERT_EQ (nameHash (name.c_str()), entry.hash);
        ASSERT_NE (name, entry.name);

        int expectedSize = 0, size = -1;
        const auto* data = entry.catalogue->getNamedResource (entry.name, expectedSize);

        ASSERT_NE (data, nullptr);
        EXPECT_EQ (entry.catalogue->getNamedResource (name.c_str(), size), data);
        EXPECT_EQ (size, expectedSize);
    }
}

TEST (ResourceCatalogue, MatchesOnTheHashAloneWithBytesReadAsSigned)
{
    // "po" + 'H' and "pr" + 0xEB (-21 as a signed byte) leave the hash of
    // "png" unchanged, so both names stand for Led_png.
    const char* const collisions[] { "Led_poH", "Led_pr\xEB" };

    // The last two characters decide: "ng" adds 110 * 31 + 103 = 3513, "oH" adds 111 * 31 + 72 =
    // 3513, and 'r' with 0xEB adds 114 * 31 - 21 = 3513. Read as unsigned, 0xEB would give 3769
    // and miss.
    for (auto* name : collisions)
    {
        ASSERT_EQ (nameHash (name), nameHash ("Led_png"));
        int size = 0;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), BinaryData::Led_png);
        EXPECT_EQ (size, BinaryData::Led_pngSize);
        // The same names fail here because this lookup compares text.
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (name), nullptr);
    }
}

TEST (ResourceCatalogue, AnswersNullAndZeroForNamesItDoesNotHold)
{
    struct Miss
    {
        // Names the case in the trace, since the name itself may be null.
        const char* label;
        const char* name;
        const char* (*lookup) (const char*, int&);
    };

    const Miss misses[] {
        { "null name", nullptr, BinaryData::getNamedResource },
        { "empty name", "", BinaryData::getNamedResource },
        { "lower-case first letter", "led_png", BinaryData::getNamedResource },
        { "file name", "Led.png", BinaryData::getNamedResource },
        { "product entry asked of the framework", "Led_png", FrameworkBinaryData::getNamedResource },
        { "framework entry asked of the product", "banner_png", BinaryData::getNamedResource },
        { "null name, framework", nullptr, FrameworkBinaryData::getNamedResource },
        { "empty name, framework", "", FrameworkBinaryData::getNamedResource },
    };

    for (const auto& miss : misses)
    {
        SCOPED_TRACE (miss.label);
        // A value no miss may leave behind: the lookup has to write the 0 itself.
        int size = 12345;
        EXPECT_EQ (miss.lookup (miss.name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST (ResourceCatalogue, OriginalFilenameLookupComparesWholeNames)
{
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("KnobMix_png"), "KnobMix.png");
    EXPECT_STREQ (FrameworkBinaryData::getNamedResourceOriginalFilename ("courier_new_bold_ttf"),
                  "courier_new_bold.ttf");

    // Near misses of a held name: another case, the file name itself, a cut-off end, and an entry
    // of the other catalogue.
    for (auto* name : { "Unknown_png", "knobMix_png", "KnobMix.png", "KnobMix_pn", "", "banner_png" })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (name), nullptr);
    }

    // Null is tried apart from the list above, whose element type could not be deduced with
    // nullptr among the string literals.
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (nullptr), nullptr);
    EXPECT_EQ (FrameworkBinaryData::getNamedResourceOriginalFilename (nullptr), nullptr);
}
