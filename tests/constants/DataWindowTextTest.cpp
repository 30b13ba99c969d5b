// The texts of the constants window as drawn: a field shows its whole value on one line, also
// at 8 and 9 characters; field texts stand on the base line of their labels and leave a gap
// after them, at every scale; the grid labels end before their read-outs, which show their
// whole numbers.

#include "../support/VordaneSession.h"

#include "constants/DataParmView.h"
#include "kit/display/Display.h"
#include "kit/interface/Font.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/testing/HeadlessDriver.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Draws one text in black on white, with a font and pen given, as the reference for what a
// view of the constants window must show.
class TextProbe : public BView {
public:
    TextProbe(BRect frame, const std::string& text, const BFont& font, BPoint pen)
        : BView(frame, "probe", B_FOLLOW_NONE, B_WILL_DRAW), fText(text), fFont(font), fPen(pen)
    {
    }
    void Draw(BRect) override
    {
        SetLowColor(255, 255, 255);
        FillRect(Bounds(), B_SOLID_LOW);
        SetHighColor(0, 0, 0);
        SetFont(&fFont);
        DrawString(fText.c_str(), fPen);
    }

private:
    std::string fText;
    BFont fFont;
    BPoint fPen;
};

// Shows `text` drawn in `font` at `pen` in a window of `size`, and gives its pixels, row by
// row.
std::vector<rgb_color> Reference(VordaneSession& s, BRect size, const std::string& text,
                                 const BFont& font, BPoint pen)
{
    BWindow* probe = new BWindow(size.OffsetByCopy(700 - size.left, 700 - size.top), "probe",
                                 B_TITLED_WINDOW, 0);
    probe->AddChild(new TextProbe(probe->Bounds(), text, font, pen));
    probe->Show();
    s.Idle();
    std::vector<rgb_color> pixels;
    for (int y = 0; y <= size.IntegerHeight(); y++)
        for (int x = 0; x <= size.IntegerWidth(); x++)
            pixels.push_back(s.driver.Pixel(probe, BPoint(x, y)));
    if (probe->Lock())
        probe->Quit();
    s.Idle();
    return pixels;
}

std::vector<rgb_color> Region(VordaneSession& s, BRect area)
{
    std::vector<rgb_color> pixels;
    for (int y = int(area.top); y <= int(area.bottom); y++)
        for (int x = int(area.left); x <= int(area.right); x++)
            pixels.push_back(s.driver.Pixel(s.dataWindow, BPoint(x, y)));
    return pixels;
}

bool Same(const std::vector<rgb_color>& a, const std::vector<rgb_color>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (ColourDistance(a[i], b[i]) > 0)
            return false;
    }
    return true;
}

// The lowest row of dark pixels in an area of the constants window: the base line of text
// without descenders.
int InkBottom(VordaneSession& s, BRect area)
{
    int bottom = -1;
    for (int y = int(area.top); y <= int(area.bottom); y++)
        for (int x = int(area.left); x <= int(area.right); x++) {
            rgb_color c = s.driver.Pixel(s.dataWindow, BPoint(x, y));
            if (c.red + c.green + c.blue < 300)
                bottom = y;
        }
    return bottom;
}

BPoint FieldCentre(VordaneSession& s, const char* name)
{
    BPoint centre;
    EXPECT_TRUE(s.dataWindow->Lock());
    if (BView* field = s.dataWindow->FindView(name)) {
        BRect frame = field->Frame();
        centre = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    }
    s.dataWindow->Unlock();
    return centre;
}

void Retype(VordaneSession& s, const char* name, const char* text)
{
    s.driver.Click(s.dataWindow, FieldCentre(s, name));
    s.Idle();
    s.driver.PressKey('a', B_COMMAND_KEY);
    s.driver.PressKey(B_BACKSPACE);
    s.driver.Type(text);
    s.Idle();
}

// The constants window with the domain window active, so that no field shows a caret.
void LookAway(VordaneSession& s)
{
    s.driver.Activate(s.domainWindow);
    s.Idle();
}

} // namespace

TEST(DataWindowText, FieldsShowTheirWholeValueOnOneLine)
{
    VordaneSession::Run([](VordaneSession& s) {
        const struct {
            const char* field;
            const char* typed;
            const char* shown;
        } cases[] = {
            {"areal", "-10", "-10.0000"},   {"aimag", "100", "100.0000"},
            {"breal", "-100", "-100.0000"}, {"bimag", "-99.9999", "-99.9999"},
            {"creal", "0.5", "  0.5000"},
        };
        for (const auto& c : cases)
            Retype(s, c.field, c.typed);
        s.driver.PressKey(B_ENTER);
        s.Idle();
        LookAway(s);
        for (const auto& c : cases) {
            BRect frame;
            BFont font;
            float baseline = 0;
            std::string text;
            ASSERT_TRUE(s.dataWindow->Lock());
            auto* field = dynamic_cast<DataParmView*>(s.dataWindow->FindView(c.field));
            ASSERT_NE(field, nullptr);
            frame = field->Frame();
            field->GetFontAndColor(&font, nullptr);
            baseline = field->LineBaseline(0);
            text = field->Text();
            s.dataWindow->Unlock();
            EXPECT_EQ(text, c.shown) << c.field;
            EXPECT_TRUE(
                Same(Region(s, frame), Reference(s, frame, c.shown, font, BPoint(0, baseline))))
                << c.field << " does not show \"" << c.shown << "\" whole";
        }
    });
}

TEST(DataWindowText, FieldTextsStandOnTheirLabelsBaseLine)
{
    VordaneSession::Run([](VordaneSession& s) {
        LookAway(s);
        const char* const rows[4][2] = {
            {"areal", "aimag"}, {"breal", "bimag"}, {"creal", "cimag"}, {"dreal", "dimag"}};
        for (int row = 0; row < 4; row++) {
            const float top = 100 + 20 * row;
            // The letter of the row (a, b, c, d stand on the base line), and both fields.
            const int letter = InkBottom(s, BRect(2, top - 2, 8, top + 15));
            EXPECT_EQ(letter, 112 + 20 * row);
            for (const char* name : rows[row]) {
                BRect frame;
                ASSERT_TRUE(s.dataWindow->Lock());
                frame = s.dataWindow->FindView(name)->Frame();
                s.dataWindow->Unlock();
                EXPECT_EQ(InkBottom(s, frame), letter) << name;
            }
        }
    });
}

TEST(DataWindowText, GridLabelsAndReadoutsShowWhole)
{
    VordaneSession::Run([](VordaneSession& s) {
        // The domain window writes its own figures while it is active; the log window does not.
        s.driver.Activate(s.logWindow);
        s.Idle();
        ASSERT_TRUE(s.dataWindow->Lock());
        auto* data = dynamic_cast<DataWindow*>(s.dataWindow);
        // The radius of the smallest grid circle in pixels at zoom 50, and a tiny one in units.
        data->DrawPixels(175162.3f);
        data->DrawGridSize(0.0001f);
        BFont labels;
        data->FindView("DataView")->GetFont(&labels);
        BFont readouts;
        data->FindView("pixels")->GetFont(&readouts);
        BRect pixelsFrame = data->FindView("pixels")->Frame();
        s.dataWindow->Unlock();
        s.Idle();

        labels.SetFace(B_CONDENSED_FACE);
        // Each label, pen at its place, up to where its read-out begins.
        const struct {
            const char* text;
            BRect area;
            BPoint pen;
        } cases[] = {
            {"Smallest grid circle:  |z| <= ", BRect(0, 206, 144, 228), BPoint(2, 222)},
            {"in pixels: ", BRect(0, 229, 49, 246), BPoint(2, 240)},
        };
        for (const auto& c : cases) {
            BPoint pen(c.pen.x - c.area.left, c.pen.y - c.area.top);
            EXPECT_TRUE(
                Same(Region(s, c.area), Reference(s, c.area.OffsetByCopy(-c.area.left, -c.area.top),
                                                  c.text, labels, pen)))
                << "\"" << c.text << "\" is not whole";
        }

        // The read-out's number reaches no further than its frame: its last ink lies inside,
        // after where the whole number ends.
        const float width = readouts.StringWidth("175162.30");
        int lastInk = -1;
        for (int x = int(pixelsFrame.left); x <= int(pixelsFrame.right); x++)
            for (int y = int(pixelsFrame.top); y <= int(pixelsFrame.bottom); y++) {
                rgb_color c = s.driver.Pixel(s.dataWindow, BPoint(x, y));
                if (c.red + c.green + c.blue < 300)
                    lastInk = x;
            }
        EXPECT_GE(lastInk, pixelsFrame.left + width - 3);
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "175162.30");
    });
}

TEST(DataWindowText, FieldTextsLeaveAGapAfterTheirLabels)
{
    // The longest values a field shows, at either sign, against the row's letter, its "+" and
    // its "i"; counted in the display's pixels, at scale 1 and 2.
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(::testing::Message() << "at scale " << scale);
        ASSERT_TRUE(HeadlessDriver::UseScale(scale));
        VordaneSession::Run(
            [&](VordaneSession& s) {
                const char* const rows[4][2] = {
                    {"areal", "aimag"}, {"breal", "bimag"}, {"creal", "cimag"}, {"dreal", "dimag"}};
                // On the smaller screen the windows cascade: the user brings this one up.
                s.driver.Activate(s.dataWindow);
                s.Idle();
                for (int row = 0; row < 4; row++) {
                    Retype(s, rows[row][0], row % 2 == 0 ? "100" : "-100");
                    Retype(s, rows[row][1], row % 2 == 0 ? "-100" : "100");
                }
                s.driver.PressKey(B_ENTER);
                s.Idle();
                EXPECT_EQ(s.Text(s.dataWindow, "areal"), "100.0000");
                EXPECT_EQ(s.Text(s.dataWindow, "breal"), "-100.0000");
                LookAway(s);
                DisplayFrame shown;
                ASSERT_TRUE(s.driver.ReadFrame(s.dataWindow, &shown));
                for (int row = 0; row < 4; row++) {
                    BRect real;
                    BRect imag;
                    ASSERT_TRUE(s.dataWindow->Lock());
                    real = s.dataWindow->FindView(rows[row][0])->Frame();
                    imag = s.dataWindow->FindView(rows[row][1])->Frame();
                    s.dataWindow->Unlock();
                    // The row's columns of ink, in pixels.
                    auto inked = [&](int x) {
                        for (int y = int((real.top - 2) * scale);
                             y < int((real.bottom + 3) * scale); y++) {
                            rgb_color c = shown.PixelAt(x, y);
                            if (c.red + c.green + c.blue < 450)
                                return true;
                        }
                        return false;
                    };
                    // Letter, real part, "+", imaginary part, "i": where each's ink begins and
                    // ends, each looked for between the frames of the fields.
                    const float edges[] = {0,         real.left,      real.right + 1,
                                           imag.left, imag.right + 1, imag.right + 12};
                    int first[5];
                    int last[5];
                    for (int part = 0; part < 5; part++) {
                        first[part] = last[part] = -1;
                        for (int x = int(edges[part] * scale); x < int(edges[part + 1] * scale);
                             x++) {
                            if (!inked(x))
                                continue;
                            if (first[part] < 0)
                                first[part] = x;
                            last[part] = x;
                        }
                        ASSERT_GE(first[part], 0) << "row " << row << ", part " << part;
                    }
                    for (int part = 1; part < 5; part++)
                        EXPECT_GE(first[part] - last[part - 1] - 1, 4 * scale)
                            << "row " << row << ": part " << part << " touches the one before";
                }
            },
            1280, 1024);
        ASSERT_TRUE(HeadlessDriver::UseScale(1));
    }
}

TEST(DataWindowText, ALongValueBeingTypedShowsItsFirstGlyphWhole)
{
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(::testing::Message() << "at scale " << scale);
        ASSERT_TRUE(HeadlessDriver::UseScale(scale));
        VordaneSession::Run(
            [&](VordaneSession& s) {
                s.driver.Activate(s.dataWindow);
                s.Idle();
                Retype(s, "areal", "");
                const std::string typed = "-99.99999999";
                for (size_t i = 0; i < typed.size(); i++) {
                    s.driver.Type(typed.substr(i, 1).c_str());
                    s.Idle();
                    ASSERT_TRUE(s.dataWindow->Lock());
                    auto* field = dynamic_cast<BTextView*>(s.dataWindow->FindView("areal"));
                    const BRect bounds = field->Bounds();
                    const float caret = field->PointAt(field->TextLength()).x;
                    bool cut = false;
                    for (int32 at = 0; at < field->TextLength(); at++)
                        cut = cut || (field->PointAt(at).x < bounds.left &&
                                      field->PointAt(at + 1).x > bounds.left + 1);
                    s.dataWindow->Unlock();
                    EXPECT_FALSE(cut) << typed.substr(0, i + 1) << ": a glyph is cut";
                    EXPECT_GE(caret, bounds.left) << typed.substr(0, i + 1);
                    EXPECT_LE(caret + 1, bounds.right) << typed.substr(0, i + 1);
                }
                EXPECT_EQ(s.Text(s.dataWindow, "areal"), typed);
            },
            1280, 1024);
        ASSERT_TRUE(HeadlessDriver::UseScale(1));
    }
}
