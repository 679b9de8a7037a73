// Every dialog resource, control by control: ids, kinds, texts, places and
// states as the program's dialogs have them, in the definitions and on screen.
#include "dialog_driver.h"
#include "resources/dialog_resources.h"
#include "resources/pictures.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <set>

using namespace dialog_test;
using zx::CaptionStyle;
using zx::ControlKind;

namespace {

constexpr int hidden = 1;
constexpr int disabled = 2;

struct Expected {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, w, h;
    int flags = 0;
};

struct DialogCase {
    const char* name;
    int id;
    const char* caption;
    int x, y, w, h;
    const char* font;
    int points;
    CaptionStyle style;
    std::vector<Expected> controls;
};

using K = ControlKind;

const DialogCase about_box{
    "AboutBox", 116, "About Zentrax", 100, 100, 240, 87, "MS Sans Serif", 8, CaptionStyle::without_system_menu,
    {{1, K::default_button, "OK", 111, 66, 73, 14},
     {60001, K::picture, "", 6, 7, 67, 74},
     {60002, K::text_centre, "Zentrax uses molecular dynamics\n to simulate chemical reactions ", 95, 7, 127, 18},
     {60003, K::text_centre, "Zentrax 1.0\n(c) the Zentrax authors", 107, 26, 103, 18},
     {60004, K::text_centre, "Zentrax runs on Linux with Qt 6\nand prints through CUPS", 86, 45, 135, 18},
     {2, K::push_button, "Cancel", 184, 7, 49, 14, hidden}}};

const DialogCase splash{
    "Splash", 121, "", -10, -50, 400, 246, "MS Sans Serif", 8, CaptionStyle::no_frame,
    {{1, K::default_button, "Enter Zentrax", 12, 214, 81, 32},
     {1041, K::multiline_button, "Department of Chemistry\nCourse pages", 293, 15, 105, 48},
     {1048, K::multiline_button, "About the authors\nhome page", 189, 95, 105, 41},
     {1042, K::push_button, "Getting Help", 97, 214, 78, 32},
     {2, K::push_button, "Cancel", 372, 1, 26, 12},  // widened from 383, 1, 15, 12
     {60001, K::picture, "", 0, 0, 400, 246}}};

const DialogCase reaction_chooser{
    "ReactionChooser", 101, "Reaction Chooser", 100, 50, 146, 87, "Arial Black", 10,
    CaptionStyle::without_system_menu,
    {{1008, K::radio_first, "A+BC==>AB+C", 14, 26, 63, 10},
     {1009, K::radio, "A+B==>AB", 14, 37, 50, 10},
     {1010, K::radio, "AB==>A+B", 14, 48, 50, 10},
     {1, K::default_button, "&OK", 15, 66, 50, 14},
     {1002, K::text_left, "Please Choose The Reaction", 9, 8, 94, 8},
     {60001, K::text_left, "That You Want To Simulate", 9, 16, 88, 8},
     {2, K::push_button, "Cancel", 106, 30, 33, 10, hidden},
     {60002, K::picture, "", 95, 27, 44, 53},
     {1041, K::push_button, "More Info", 104, 7, 35, 11}}};

const DialogCase case_chooser{
    "CaseChooser", 104, "Case Chooser", 100, 50, 188, 239, "MS Sans Serif", 8, CaptionStyle::without_system_menu,
    {{60001, K::group_box, "Choose A Case", 7, 8, 174, 165},
     {1028, K::radio_first, "Choose &Random Trajectories", 7, 19, 105, 10},
     {1029, K::radio, "Vary Incident Energy \n&Optimize Other Parameters", 7, 30, 103, 17},
     {1033, K::radio, "Vary Incident &Energy \nDo Not Optimize ", 7, 48, 104, 16},
     {1030, K::radio, "Vary The &Timing Of The \nCollision", 7, 65, 99, 16},
     {1031, K::radio, "Put Varying Energy Into \nTranslation And &Vibration", 7, 82, 95, 16},
     {1032, K::radio, "Vary A's &Mass", 7, 99, 60, 10},
     {1013, K::radio, "Fix The Ener&gy -Vary Initial Conditions", 7, 110, 132, 8},
     {1014, K::radio, "Non-Linear Collision -Vary The &Impact Parameter", 7, 121, 173, 10},
     {1015, K::radio, "Non-Linear Collision - Vary The &Angle Of Approach", 7, 134, 179, 8},
     {1016, K::radio, "Non-Linear Collision - Calc Reaction Probability", 7, 145, 159, 10},
     {1051, K::edit, "16.", 154, 108, 24, 12, disabled},
     {60002, K::text_right, "E=", 143, 110, 10, 8},  // moved from x 145
     {1052, K::edit, "16.", 40, 158, 24, 12, disabled},
     {60003, K::text_right, "E=", 29, 160, 10, 8},   // moved from x 32
     {1053, K::edit, "0.0", 80, 158, 24, 12, disabled},
     {60004, K::text_right, "b=", 69, 160, 10, 8},   // moved from x 72
     {60005, K::group_box, "Choose The Transition State Position", 7, 180, 174, 29},
     {1036, K::scroll_bar, "", 45, 193, 104, 12},
     {60006, K::text_left, "Early", 24, 195, 16, 8},
     {60007, K::text_left, "Late", 160, 194, 15, 8},
     {1, K::default_button, "&OK", 19, 218, 50, 14},
     {1048, K::push_button, "More Info About The Cases", 83, 218, 98, 14},
     {2, K::push_button, "Cancel", 132, 7, 49, 14, hidden},
     {60008, K::picture, "", 114, 13, 67, 74}}};

// Rows of label, value and unit; the labels' widths are ours (they end two
// units before the value).
std::vector<Expected> run_parameter_controls() {
    std::vector<Expected> c{
        {60001, K::text_left,
         "Note: This box does not continuously update its \n     readings.  Instead you must hit \"Get\n"
         "Parameters Now\" to grab the current parameters",
         15, 6, 155, 26},
        {1098, K::default_button, "&Get Parameters Now", 7, 34, 77, 14},
        {1, K::push_button, "&Stop Displaying Parameters", 88, 34, 91, 14},
        {2, K::push_button, "Cancel", 113, 46, 49, 14, hidden},
        {60002, K::group_box, "Collision  Info", 7, 51, 172, 57},
        {60003, K::group_box, "The Potential Energy Surface", 7, 111, 172, 138},
        {1048, K::push_button, " What Do All Of These Parameters Mean?", 18, 228, 148, 14},
        {60004, K::group_box, "The Atoms", 7, 254, 172, 25},
        {60005, K::text_left, "Ma =", 14, 266, 19, 8},
        {1097, K::text_left, "1.00", 33, 266, 21, 8},
        {60006, K::text_left, "AMU   Mb = 19 AMU   Mc= 1 AMU", 60, 266, 116, 8},
    };
    struct Row {
        int label;
        const char* label_text;
        const char* value;
        const char* unit;
        int x, y, value_x;
    };
    const Row rows[] = {
        {1055, "Total Energy =", "18", "Kcal/Mole", 12, 64, 97},
        {1058, "Translation Energy=", "16", "Kcal/Mole", 12, 75, 97},
        {1061, "Vibrational Energy=", "2.00", "Kcal/Mole", 13, 86, 97},
        {1082, "Impact Parameter =", "0.00", "Angstroms", 15, 97, 97},
        {1052, "Minimum Barrier=", "13.86", "Kcal/Mole", 48, 119, 107},
        {1064, "BC Well Depth =", "30.00", "Kcal/Mole", 48, 128, 107},
        {1067, "AB Well Depth =", "30.00", "Kcal/Mole", 48, 138, 107},
        {1070, "Direct AC Repulsion =", "30.00", "Kcal/Mole", 32, 148, 107},
        {1073, "Indirect AC Repulsion =", "30.00", "Kcal/Mole", 27, 159, 107},
        {1076, "AB Potential Range =", "0.50", "Angstroms", 33, 168, 107},
        {1079, "BC Potential Range=", "0.50", "Angstroms", 35, 178, 107},
        {1085, "AC Potential Range=", "0.50", "Angstroms", 35, 188, 107},
        {1088, "Equilibrium AB Distance=", "1.00", "Angstroms", 22, 199, 107},
        {1091, "Equilibrium BC Distance =", "1.00", "Angstroms", 20, 208, 107},
        {1094, "AC Potental Distance=", "2.50", "Angstroms", 30, 218, 107},
    };
    for (const Row& r : rows) {
        c.push_back({r.label, K::text_right, r.label_text, r.x, r.y, r.value_x - 2 - r.x, 8});
        c.push_back({r.label + 1, K::text_left, r.value, r.value_x, r.y, 24, 8});
        c.push_back({r.label + 2, K::text_left, r.unit, r.value_x + 26, r.y, 40, 8});
    }
    return c;
}

const DialogCase run_parameters{"RunParameters", 119, "Display Run Parameters", 500, 10, 186, 289,
                                "MS Sans Serif", 8, CaptionStyle::with_system_menu, run_parameter_controls()};

const DialogCase commentary_ok{"CommentaryOk", 130, "", 250, 158, 54, 14, "MS Sans Serif", 8,
                               CaptionStyle::no_caption,
                               {{1, K::default_button, "OK", 0, 0, 54, 14},
                                {2, K::push_button, "Cancel", 0, 0, 54, 14, hidden}}};

const DialogCase series_start{
    "SeriesStart", 115, "", 90, 100, 188, 36, "Arial Black", 10, CaptionStyle::no_caption,
    {{1, K::default_button, "     Click Here To Start The Trajectories   ", 7, 16, 172, 17},
     {2, K::push_button, "Cancel", 91, 15, 33, 10, hidden},
     {1008, K::radio_first, "No", 128, 2, 19, 10},
     {1009, K::radio, "Yes", 151, 2, 24, 10},  // moved from x 147
     {60001, K::text_left, "Include Commentary For Students?", 7, 3, 116, 10}}};

const DialogCase end_of_run{
    "EndOfRun", 110, "             Done!!!  Continue or Exit?", 200, 120, 221, 87, "MS Sans Serif", 8,
    CaptionStyle::without_system_menu,
    {{1048, K::push_button, "&Print The Screens", 6, 7, 134, 14},
     {1041, K::push_button, "Continue: Use The &Same Parameters", 6, 26, 134, 14},
     {1042, K::push_button, "Continue: Use &Different Parameters", 6, 46, 134, 14},
     {1043, K::push_button, "&Exit Program", 6, 66, 134, 14},
     {2, K::push_button, "Cancel", 165, 15, 49, 14, hidden},
     {60001, K::picture, "", 147, 7, 67, 74}}};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class EveryDialog : public ::testing::TestWithParam<DialogCase> {};

const zx::ControlDefinition* find_definition(const zx::DialogDefinition& d, int id) {
    for (const zx::ControlDefinition& c : d.controls) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

TEST_P(EveryDialog, DefinitionHoldsTheControls) {
    const DialogCase& expected = GetParam();
    const zx::DialogDefinition* d = zx::find_dialog_definition(expected.id);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->caption, expected.caption);
    EXPECT_EQ(std::vector<int>({d->x, d->y, d->w, d->h}),
              std::vector<int>({expected.x, expected.y, expected.w, expected.h}));
    EXPECT_STREQ(d->font_face, expected.font);
    EXPECT_EQ(d->point_size, expected.points);
    EXPECT_EQ(d->caption_style, expected.style);
    EXPECT_EQ(d->controls.size(), expected.controls.size());
    std::set<int> ids;
    for (const zx::ControlDefinition& c : d->controls) EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id << " twice";
    for (const Expected& e : expected.controls) {
        const zx::ControlDefinition* c = find_definition(*d, e.id);
        ASSERT_NE(c, nullptr) << "control " << e.id;
        EXPECT_EQ(c->kind, e.kind) << e.id;
        if (e.kind != K::picture) {
            EXPECT_STREQ(c->text, e.text) << e.id;
        }
        EXPECT_EQ(std::vector<int>({c->x, c->y, c->w, c->h}), std::vector<int>({e.x, e.y, e.w, e.h})) << e.id;
        EXPECT_EQ(c->hidden, (e.flags & hidden) != 0) << e.id;
        EXPECT_EQ(c->disabled, (e.flags & disabled) != 0) << e.id;
    }
}

// Dialog units of the window's font, as the module counts them.
struct Units {
    double across;
    double down;
    QRect place(const Expected& e) const {
        return QRect(int(std::lround(e.x * across)), int(std::lround(e.y * down)), int(std::lround(e.w * across)),
                     int(std::lround(e.h * down)));
    }
};

Units units_of(const QWidget* window) {
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {QFontMetricsF(window->font()).horizontalAdvance(letters) / letters.size() / 4.0,
            QFontMetrics(window->font()).height() / 8.0};
}

QString text_shown(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return QString();
}

void expect_kind(QWidget* w, const Expected& e) {
    switch (e.kind) {
        case K::default_button:
        case K::push_button:
        case K::multiline_button: {
            auto* button = qobject_cast<QPushButton*>(w);
            ASSERT_NE(button, nullptr) << e.id;
            EXPECT_EQ(button->isDefault(), e.kind == K::default_button) << e.id;
            EXPECT_FALSE(button->autoDefault()) << e.id;
            break;
        }
        case K::radio_first:
        case K::radio:
            ASSERT_NE(qobject_cast<QRadioButton*>(w), nullptr) << e.id;
            EXPECT_EQ(qobject_cast<QRadioButton*>(w)->isChecked(), e.kind == K::radio_first) << e.id;
            break;
        case K::edit:
            ASSERT_NE(qobject_cast<QLineEdit*>(w), nullptr) << e.id;
            EXPECT_TRUE(qobject_cast<QLineEdit*>(w)->hasFrame()) << e.id;
            break;
        case K::scroll_bar:
            ASSERT_NE(qobject_cast<QScrollBar*>(w), nullptr) << e.id;
            EXPECT_EQ(qobject_cast<QScrollBar*>(w)->orientation(), Qt::Horizontal);
            break;
        case K::group_box: ASSERT_NE(qobject_cast<QGroupBox*>(w), nullptr) << e.id; break;
        case K::picture: {
            auto* label = qobject_cast<QLabel*>(w);
            ASSERT_NE(label, nullptr) << e.id;
            EXPECT_FALSE(label->pixmap().isNull()) << e.id;
            EXPECT_EQ(label->pixmap().size(), w->size()) << "drawn for its place";
            break;
        }
        default: {
            auto* label = qobject_cast<QLabel*>(w);
            ASSERT_NE(label, nullptr) << e.id;
            Qt::Alignment across = e.kind == K::text_right    ? Qt::AlignRight
                                   : e.kind == K::text_centre ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, across) << e.id;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << e.id;
            break;
        }
    }
}

TEST_P(EveryDialog, ShowsTheControlsTidily) {
    const DialogCase& expected = GetParam();
    RunningDialog running(expected.id);
    ASSERT_NE(running.window, nullptr);
    EXPECT_EQ(running.window->windowTitle(), QString::fromUtf8(expected.caption));
    const Units units = units_of(running.window);
    for (const Expected& e : expected.controls) {
        QWidget* w = running.control(e.id);
        ASSERT_NE(w, nullptr) << "control " << e.id;
        expect_kind(w, e);
        if (e.kind != K::picture && e.kind != K::scroll_bar) {
            EXPECT_EQ(text_shown(w), QString::fromUtf8(e.text)) << e.id;
        }
        EXPECT_EQ(w->isHidden(), (e.flags & hidden) != 0) << e.id;
        EXPECT_EQ(w->isEnabled(), (e.flags & disabled) == 0) << e.id;
        EXPECT_EQ(w->geometry(), units.place(e)) << e.id;
    }
    for (const std::string& problem : zx::dialog_text_problems(running.window)) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Resources, EveryDialog,
                         ::testing::Values(about_box, splash, reaction_chooser, case_chooser, run_parameters,
                                           commentary_ok, series_start, end_of_run),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogResources, EightDialogsAndNoOther) {
    std::set<int> ids;
    for (const zx::DialogDefinition& d : zx::all_dialog_definitions()) ids.insert(d.id);
    EXPECT_EQ(ids, std::set<int>({101, 104, 110, 115, 116, 119, 121, 130}));
    EXPECT_EQ(zx::find_dialog_definition(102), nullptr);
}

TEST(DialogResources, TextsThatAreTooWideAreReported) {
    // the check itself: a text forced into a narrow control is caught
    RunningDialog running(110, [](zx::Dialog& d) {
        zx::set_text(d, 1043, "An exit text far too long for a button of this width, surely");
    });
    ASSERT_NE(running.window, nullptr);
    std::vector<std::string> problems = zx::dialog_text_problems(running.window);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("1043"), std::string::npos);
}

struct PictureCase {
    const char* name;
    int id;
    QSize asked;
    QSize expected;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class Pictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, DrawnAtTheSizeAskedFor) {
    const PictureCase c = GetParam();
    QImage image = zx::picture_resource(c.id, c.asked);
    ASSERT_EQ(image.size(), c.expected);
    if (image.isNull()) return;
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20u) << "a picture, not a plain area";
}

INSTANTIATE_TEST_SUITE_P(Resources, Pictures,
                         ::testing::Values(PictureCase{"SplashNominal", 122, QSize(), QSize(600, 400)},
                                           PictureCase{"DecorativeNominal", 127, QSize(), QSize(100, 120)},
                                           PictureCase{"SplashForItsPlace", 122, QSize(641, 369), QSize(641, 369)},
                                           PictureCase{"DecorativeSmall", 127, QSize(88, 99), QSize(88, 99)},
                                           PictureCase{"UnknownPicture", 123, QSize(), QSize(0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
