// What each kind of item puts on the page.
#include "ReportFixture.h"

#include "platform/report/ReportError.h"
#include "main/CaseName.h"

#include <QBuffer>
#include <QPainter>

namespace zorva::report::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr double kDpi = 600;

// A report of one band without data, rendered at kDpi.
class ItemTest : public ::testing::Test {
protected:
    Band& band()
    {
        report.detail().height = 40;
        return report.detail();
    }

    QImage render()
    {
        const Document document = report.generate();
        return document.render(0, kDpi);
    }

    // The texts drawn on the first page, in drawing order.
    QStringList texts()
    {
        QStringList out;
        const Document document = report.generate();
        for (const Primitive& p : document.page(0))
            if (p.kind == Primitive::Kind::Text)
                out << p.text;
        return out;
    }

    static QPoint pixel(double xMm, double yMm) { return QPoint(int(xMm * kDpi / 25.4), int(yMm * kDpi / 25.4)); }

    // Horizontal extent (mm from the page's left edge) of the dark pixels in a row of the page.
    static std::pair<double, double> inkSpan(const QImage& image, double yMm)
    {
        const int y = pixel(0, yMm).y();
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first = first < 0 ? x : first;
                last = x;
            }
        return {first * 25.4 / kDpi, (last + 1) * 25.4 / kDpi};
    }

    // Widths of the alternating dark and light runs across a row, from the first dark pixel.
    static std::vector<int> runs(const QImage& image, double yMm)
    {
        std::vector<int> out;
        const int y = pixel(0, yMm).y();
        bool dark = true;
        int length = 0;
        bool started = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool isDark = qGray(image.pixel(x, y)) < 128;
            if (!started && !isDark)
                continue;
            started = true;
            if (isDark == dark) {
                ++length;
                continue;
            }
            out.push_back(length);
            dark = isDark;
            length = 1;
        }
        if (!started || !dark)
            return out; // the trailing light run is the margin
        out.push_back(length);
        return out;
    }

    Report report;
};

// ---- text ----

TEST(WrapText, BreaksLikeAWordWrappingBox)
{
    const Font font;
    const double slack = 0.01;
    const double twoWords = textWidth(QStringLiteral("aaa bbb"), font) + slack;
    const double fourLetters = textWidth(QStringLiteral("abcd"), font) + slack;
    EXPECT_THAT(wrapText(QStringLiteral("aaa bbb ccc"), font, twoWords), ElementsAre("aaa bbb", "ccc"));
    EXPECT_THAT(wrapText(QStringLiteral("abcdefghij"), font, fourLetters), ElementsAre("abcd", "efgh", "ij"));
    EXPECT_THAT(wrapText(QStringLiteral("ab abcdefghij"), font, fourLetters), ElementsAre("ab", "abcd", "efgh", "ij"));
    EXPECT_THAT(wrapText(QStringLiteral("um\r\ndois\n\ntrês"), font, 100), ElementsAre("um", "dois", "", "três"));
    EXPECT_THAT(wrapText(QStringLiteral("  recuo"), font, 100), ElementsAre("  recuo"));
    EXPECT_THAT(wrapText(QString(), font, 100), ElementsAre(""));
}

struct AlignCase {
    const char* name;
    Align align;
    bool autoSize;
};

class AlignTest : public ItemTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, TextSitsAtItsEdgeOrCentre)
{
    auto& label = band().add<LabelItem>();
    label.setGeometry(20, 10, 60, 6);
    label.text = QStringLiteral("MMMM");
    label.align = GetParam().align;
    label.autoSize = GetParam().autoSize;
    const double x = report.page.margins.left + 20;
    const auto [left, right] = inkSpan(render(), report.page.margins.top + 12);
    const double tolerance = 0.6; // side bearings of the glyphs
    switch (GetParam().align) {
    case Align::Left: EXPECT_NEAR(left, x, tolerance); break;
    case Align::Center: EXPECT_NEAR((left + right) / 2, x + 30, tolerance); break;
    case Align::Right: EXPECT_NEAR(right, x + 60, tolerance); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, AlignTest, ::testing::Values(
    AlignCase{"Left", Align::Left, false}, AlignCase{"Center", Align::Center, false},
    AlignCase{"Right", Align::Right, false}, AlignCase{"RightAutoSized", Align::Right, true},
    AlignCase{"CenterAutoSized", Align::Center, true}),
    zorva::test::CaseName());

TEST_F(ItemTest, TextWiderThanItsBoxIsCutAtTheBox)
{
    auto& label = band().add<LabelItem>();
    label.setGeometry(20, 10, 25, 6);
    label.text = QString(60, u'M');
    const double x = report.page.margins.left + 20;
    const auto [left, right] = inkSpan(render(), report.page.margins.top + 12);
    EXPECT_NEAR(left, x, 0.6);
    EXPECT_LE(right, x + 25 + 0.05);
    EXPECT_GE(right, x + 23);
}

TEST_F(ItemTest, FixedBoxShowsTheLinesThatFitAndWrappedTextBreaksAtItsWidth)
{
    auto& label = band().add<LabelItem>();
    const double lh = lineHeight(label.font);
    label.setGeometry(0, 0, textWidth(QStringLiteral("uma duas"), label.font) + 0.01, 2 * lh);
    label.wordWrap = true;
    label.text = QStringLiteral("uma duas três quatro");
    EXPECT_THAT(texts(), ElementsAre("uma duas", "três"));
}

struct FormatCase {
    const char* name;
    QVariant value;
    QString mask;
    QString shown;
};

class FieldFormatTest : public ItemTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FieldFormatTest, FieldIsShownThroughItsFormat)
{
    auto rows = std::make_shared<RowSource>(QStringList{"V"}, std::vector<QVariantList>{{GetParam().value}});
    report.dataset = QStringLiteral("dados");
    report.bind(QStringLiteral("DADOS"), rows);
    auto& field = band().add<FieldItem>();
    field.setGeometry(0, 0, 100, 6);
    field.field = QStringLiteral("v");
    field.displayFormat = GetParam().mask;
    EXPECT_THAT(texts(), ElementsAreArray(GetParam().shown.isEmpty() ? QStringList() : QStringList{GetParam().shown}));
}

const QDateTime kWhen(QDate(2025, 3, 5), QTime(14, 7, 9));

INSTANTIATE_TEST_SUITE_P(Formats, FieldFormatTest, ::testing::Values(
    FormatCase{"MoneyMask", 1234.5, ",0.00", "1.234,50"},
    FormatCase{"CurrencyMask", 1234.5, "R$,0.00", "R$1.234,50"},
    FormatCase{"IntegerPadded", 42, "00000", "00042"},
    FormatCase{"FloatWithoutMask", 12.5, "", "12,5"},
    FormatCase{"IntegerWithoutMask", qint64(7), "", "7"},
    FormatCase{"DateMask", kWhen, "dd/mm/yyyy", "05/03/2025"},
    FormatCase{"DateTimeWithoutMask", kWhen, "", "05/03/2025 14:07:09"},
    FormatCase{"MidnightWithoutMask", QDateTime(QDate(2025, 3, 5), QTime(0, 0)), "", "05/03/2025"},
    FormatCase{"Text", QString("ABC"), "", "ABC"},
    FormatCase{"Null", QVariant(), ",0.00", ""}),
    zorva::test::CaseName());

TEST_F(ItemTest, SystemValuesShowTheGenerationTimeAndDeferPageNumbers)
{
    report.setPrintTime(kWhen);
    struct {
        SystemValue value;
        QString format;
    } cases[] = {{SystemValue::DateTime, {}}, {SystemValue::Date, {}}, {SystemValue::Time, {}},
                 {SystemValue::Date, QStringLiteral("dd 'de' mmmm")}};
    double top = 0;
    for (const auto& c : cases) {
        auto& item = band().add<SystemItem>();
        item.setGeometry(0, top += 6, 100, 6);
        item.value = c.value;
        item.format = c.format;
        item.prefix = QStringLiteral("Emissão: ");
    }
    EXPECT_THAT(texts(), ElementsAre("Emissão: 05/03/2025 14:07:09", "Emissão: 05/03/2025",
                                     "Emissão: 14:07:09", "Emissão: 05 de março"));
}

// ---- pictures and shapes ----

QByteArray redSquarePng()
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

struct ShapeCase {
    const char* name;
    std::function<void(Band&, const QString& folder)> add;
    QColor expected; // at the centre of the item placed at (20, 10) sized 20 x 10
};

class ShapeTest : public ItemTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, ItemPaintsItsBox)
{
    QTemporaryDir folder;
    GetParam().add(band(), folder.path());
    auto rows = std::make_shared<RowSource>(QStringList{"FOTO"}, std::vector<QVariantList>{{redSquarePng()}});
    report.bind(QStringLiteral("Fotos"), rows);
    Item& item = *band().items().back();
    item.setGeometry(20, 10, 20, 10);
    const QImage page = render();
    const QColor centre = page.pixelColor(pixel(report.page.margins.left + 30, report.page.margins.top + 15));
    EXPECT_EQ(centre.name(), GetParam().expected.name());
}

INSTANTIATE_TEST_SUITE_P(Items, ShapeTest, ::testing::Values(
    ShapeCase{"PictureSetInCode", [](Band& b, const QString&) { b.add<ImageItem>().loadFromData(redSquarePng()); }, Qt::red},
    ShapeCase{"PictureFromFile", [](Band& b, const QString& folder) {
        QFile file(folder + "/logo.png");
        file.open(QIODevice::WriteOnly);
        file.write(redSquarePng());
        file.close();
        b.add<ImageItem>().fileName = file.fileName();
    }, Qt::red},
    ShapeCase{"PictureFromBlobField", [](Band& b, const QString&) {
        auto& image = b.add<ImageItem>();
        image.dataset = QStringLiteral("fotos");
        image.field = QStringLiteral("foto");
    }, Qt::red},
    ShapeCase{"MissingFilePrintsNothing", [](Band& b, const QString& folder) {
        b.add<ImageItem>().fileName = folder + "/none.png";
    }, Qt::white},
    ShapeCase{"FilledRectangle", [](Band& b, const QString&) { b.add<RectItem>().fill = Qt::blue; }, Qt::blue},
    ShapeCase{"EmptyRectangle", [](Band& b, const QString&) { b.add<RectItem>(); }, Qt::white},
    ShapeCase{"HorizontalLine", [](Band& b, const QString&) { b.add<LineItem>().penWidth = 0.5; }, Qt::black},
    ShapeCase{"HiddenItem", [](Band& b, const QString&) { b.add<RectItem>().fill = Qt::blue; b.items().back()->visible = false; }, Qt::white}),
    zorva::test::CaseName());

TEST_F(ItemTest, ShapeFollowingTheBandStretchesWithAGrowingMemo)
{
    auto& memo = band().add<MemoItem>();
    memo.setGeometry(10, 0, 50, 5);
    memo.lines = QStringList(30, QStringLiteral("linha"));
    auto& rule = band().add<LineItem>();
    rule.setGeometry(0, 0, 2, 40);
    rule.direction = LineDirection::Vertical;
    rule.stretchWithBand = true;
    const double grown = 30 * lineHeight(memo.font) + 35; // 35 mm of band below the memo
    const double x = report.page.margins.left + 1;
    const QImage page = render();
    EXPECT_EQ(qGray(page.pixel(pixel(x, report.page.margins.top + grown - 1))), 0);
    EXPECT_EQ(qGray(page.pixel(pixel(x, report.page.margins.top + grown + 1))), 255);
}

// ---- bar codes ----

// Interleaved 2 of 5 read back from its bars: start 1010, digit pairs as five bars (first
// digit) interleaved with five spaces (second), stop 1101.
QString readInterleaved(const std::vector<int>& runs)
{
    static const char* patterns[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                     "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    const auto [narrow, wide] = std::minmax_element(runs.begin(), runs.end());
    const double threshold = (*narrow + *wide) / 2.0;
    QString kinds;
    for (int r : runs)
        kinds += r > threshold ? u'w' : u'n';
    if (!kinds.startsWith(QStringLiteral("nnnn")) || !kinds.endsWith(QStringLiteral("wnn")))
        return QStringLiteral("bad guards: ") + kinds;
    const QString body = kinds.mid(4, kinds.size() - 7);
    QString digits;
    for (int pair = 0; pair + 10 <= body.size(); pair += 10)
        for (int offset : {0, 1}) {
            QString pattern;
            for (int i = 0; i < 5; ++i)
                pattern += body[pair + offset + 2 * i];
            const auto found = std::find(std::begin(patterns), std::end(patterns), pattern.toStdString());
            digits += found == std::end(patterns) ? u'?' : QChar(u'0' + int(found - std::begin(patterns)));
        }
    return digits;
}

class BarcodeTest : public ItemTest {
protected:
    std::vector<int> barsOf(Symbology symbology, const QString& data)
    {
        auto& code = band().add<BarcodeItem>();
        code.setGeometry(5, 5, 150, 15);
        code.symbology = symbology;
        code.text = data;
        return runs(render(), report.page.margins.top + 12);
    }
};

TEST_F(BarcodeTest, InterleavedTwoOfFiveReadsBackItsDigits)
{
    const QString boleto = QStringLiteral("23793381286000782713695000063305975520000370000");
    EXPECT_EQ(readInterleaved(barsOf(Symbology::Interleaved2of5, boleto.left(44))), boleto.left(44));
}

TEST_F(BarcodeTest, InterleavedTwoOfFiveFillsItsBoxWidth)
{
    auto& code = band().add<BarcodeItem>();
    code.setGeometry(5, 5, 150, 15);
    code.symbology = Symbology::Interleaved2of5;
    code.text = QStringLiteral("1234567890");
    const auto [left, right] = inkSpan(render(), report.page.margins.top + 12);
    EXPECT_NEAR(left, report.page.margins.left + 5, 0.1);
    EXPECT_NEAR(right, report.page.margins.left + 155, 0.1);
}

TEST_F(BarcodeTest, Code128HasItsStartAndStopPatterns)
{
    const std::vector<int> bars = barsOf(Symbology::Code128, QStringLiteral("12345678"));
    // Set C: start, four pairs of digits, check symbol (11 modules each), stop (13 modules).
    const double total = std::accumulate(bars.begin(), bars.end(), 0);
    const double module = total / (6 * 11 + 13);
    std::vector<int> modules;
    for (int b : bars)
        modules.push_back(int(std::lround(b / module)));
    ASSERT_GE(modules.size(), 13u);
    EXPECT_THAT(std::vector<int>(modules.begin(), modules.begin() + 6), ElementsAre(2, 1, 1, 2, 3, 2));
    EXPECT_THAT(std::vector<int>(modules.end() - 7, modules.end()), ElementsAre(2, 3, 3, 1, 1, 1, 2));
}

TEST_F(BarcodeTest, DataTheSymbologyCannotHoldRaisesAndNoDataPrintsNothing)
{
    auto& code = band().add<BarcodeItem>();
    code.setGeometry(5, 5, 150, 15);
    code.symbology = Symbology::Interleaved2of5;
    code.text = QStringLiteral("12A4");
    EXPECT_THROW(report.generate(), ReportError);
    code.text.clear();
    EXPECT_TRUE(runs(render(), report.page.margins.top + 12).empty());
}

} // namespace
} // namespace zorva::report::testing
