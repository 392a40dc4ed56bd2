#include "model/FieldAccess.h"

#include "model/KindTable.h"
#include "objects/containers/PanelBlock.h"

#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

TEST(FieldAccess, FieldsAreFoundByTheNamesTheirListGivesThem) {
    PanelBlock panel;
    const struct {
        const char16_t* path;
        void* address;
        StoredKind kind;
    } cases[] = {
        {u"Color", &panel.Color, StoredKind::Color},
        {u"Font", &panel.Font, StoredKind::Font},
        {u"PanelBack.Caption", &panel.PanelBack.Caption, StoredKind::String},
        {u"PanelBack.Border", &panel.PanelBack.Border, StoredKind::Byte},
        // A nested record itself, a name inside none, and names of no field.
        {u"PanelBack", nullptr, StoredKind::None},
        {u"Caption", nullptr, StoredKind::None},
        {u"PanelBack.Color", nullptr, StoredKind::None},
        {u"PanelBack.", nullptr, StoredKind::None},
        {u"", nullptr, StoredKind::None},
    };
    for (const auto& c : cases) {
        const StoredField found = findStoredField(panel, c.path);
        EXPECT_EQ(found.address, c.address) << QString::fromUtf16(c.path).toStdString();
        EXPECT_EQ(found.kind, c.kind) << QString::fromUtf16(c.path).toStdString();
    }
    // An enumeration byte brings its member names; a plain byte has none.
    EXPECT_EQ(findStoredField(panel, u"PanelBack.GradientStyle").names, &kGradientStyleNames);
    EXPECT_EQ(findStoredField(panel, u"PanelBack.Alignment").names, nullptr);
}

TEST(FieldList, EveryBlockKeepsTheAddressesOfItsOwnFields) {
    FieldList list;
    const int caption = list.add(u"PanelBack.Caption", StoredKind::String);
    const int color = list.add(u"Color", StoredKind::Color);
    // A field asked for as another kind than it is kept as is missing.
    const int wrongKind = list.add(u"Color", StoredKind::String);

    std::unique_ptr<ObjectBlock> first = CreateObjectBlock(otPanel);
    PanelBlock second;
    *static_cast<QString*>(list.address(*first, caption)) = QStringLiteral("first");
    *static_cast<TColor*>(list.address(second, color)) = clWhite;
    EXPECT_EQ(static_cast<PanelBlock&>(*first).PanelBack.Caption, QStringLiteral("first"));
    EXPECT_EQ(second.PanelBack.Caption, QStringLiteral("Panel"));
    EXPECT_EQ(second.Color, clWhite);
    EXPECT_EQ(list.address(second, wrongKind), nullptr);

    // A block that replaces another, and a copy of one, find their own.
    first = CreateObjectBlock(otPanel);
    EXPECT_EQ(list.address(*first, caption), &static_cast<PanelBlock&>(*first).PanelBack.Caption);
    PanelBlock copy = second;
    EXPECT_EQ(list.address(copy, color), &copy.Color);
    EXPECT_EQ(list.address(second, color), &second.Color);

    // Blocks that found the fields of a list before it grew find them again.
    const int font = list.add(u"Font", StoredKind::Font);
    EXPECT_EQ(list.address(second, font), &second.Font);
    EXPECT_EQ(list.address(second, caption), &second.PanelBack.Caption);
}

} // namespace
