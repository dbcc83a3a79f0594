/*
 * Checks the text and the PostScript colour operator given for each output colour model, and the
 * reading of a model back from its text.
 */
#include "engine/OutputColorModels.h"

#include <gtest/gtest.h>

TEST(OutputColorModels, TextsAndOperators)
{
    // The last row casts a number that is none of the three named models; both functions must
    // answer it with an empty result.
    const struct {
        OutputColorModels model;
        const char* text;
        const char* op;
    } cases[] = {
        {OutputColorModels::RGB, "RGB", "setrgbcolor"},
        {OutputColorModels::CMYK, "CMYK", "setcmykcolor"},
        {OutputColorModels::Grayscale, "Grayscale", "setgray"},
        {static_cast<OutputColorModels>(5), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutputColorModelText(c.model), QString::fromLatin1(c.text));
        EXPECT_EQ(OutputColorOperator(c.model), QByteArray(c.op));
    }
}

TEST(OutputColorModels, ReadingIgnoresCaseAndKeepsTheModelOtherwise)
{
    const struct {
        const char* text;
        bool read;
        OutputColorModels model;
    } cases[] = {
        {"cmyk", true, OutputColorModels::CMYK},
        {"RGB", true, OutputColorModels::RGB},
        {"GRAYSCALE", true, OutputColorModels::Grayscale},
        {"Greyscale", false, static_cast<OutputColorModels>(3)},
        {" CMYK", false, static_cast<OutputColorModels>(3)},
        {"", false, static_cast<OutputColorModels>(3)},
    };
    for (const auto& c : cases) {
        // Starts at 3, so a failed reading must leave 3 behind: "cmyk" stores CMYK, while " CMYK"
        // is refused because the blank isn't trimmed.
        auto model = static_cast<OutputColorModels>(3);
        EXPECT_EQ(ReadOutputColorModel(QString::fromLatin1(c.text), model), c.read) << c.text;
        EXPECT_EQ(model, c.model) << c.text;
    }
}
