// A hundred series in a row, every reaction and case in turn, with and
// without commentary, some run to their end and most stopped: each series
// ends with the end-of-run dialog, and the program's memory and windows do
// not grow from series to series. (The ASan run checks for leaks as well.)
#include <QApplication>
#include <QWidget>

#include <cstddef>
#include <string>

#include "platform/inspection.h"
#include "platform/window.h"
#include "resources/dialog_ids.h"
#include "series_driver.h"

namespace zx::test {
namespace {

namespace reaction = zx::ids::reaction_chooser;
namespace cases = zx::ids::case_chooser;

constexpr Choice every_choice[] = {
    {"a_plus_b", reaction::association, 0, 0},
    {"ab_dissociation", reaction::dissociation, 0, 1},
    {"random_trajectories", reaction::exchange, cases::random_trajectories, 2},
    {"vary_energy_optimized", reaction::exchange, cases::energy_optimized, 3},
    {"vary_timing", reaction::exchange, cases::collision_timing, 4},
    {"vary_energy_split", reaction::exchange, cases::translation_and_vibration, 5},
    {"vary_mass_a", reaction::exchange, cases::mass_of_a, 6},
    {"fixed_energy", reaction::exchange, cases::fixed_energy, 7},
    {"vary_energy", reaction::exchange, cases::energy_not_optimized, 8},
    {"vary_impact_parameter", reaction::exchange, cases::impact_parameter, 20},
    {"vary_approach_angle", reaction::exchange, cases::approach_angle, 21},
    {"reaction_probability", reaction::exchange, cases::reaction_probability, 22},
};
constexpr int choice_count = sizeof every_choice / sizeof every_choice[0];

constexpr bool sanitized = under_address_sanitizer || under_thread_sanitizer;

int visible_top_level_widgets() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) ++n;
    return n;
}

class LongSession : public SeriesTest {
protected:
    // Answers the commentary when it is open; true when it was.
    bool answer_commentary() {
        QWidget* ok = open_dialog(commentary_dialog, 0);
        if (ok == nullptr) return false;
        click(ok, zx::ids::ok);
        ++commentaries_;
        // Counted once: the next look must not find this one still closing.
        EXPECT_TRUE(wait_closed(commentary_dialog));
        return true;
    }

    // The end-of-run dialog, answering every commentary on the way (one that
    // opened just before a stop still waits for its OK); null when it does
    // not come.
    QWidget* end_of_run_answering_commentaries() {
        for (;;) {
            if (QWidget* done = open_dialog(end_of_run_dialog, 0)) return done;
            if (answer_commentary()) continue;
            if (!wait_for([] { return dialog_is_open(end_of_run_dialog) || dialog_is_open(commentary_dialog); },
                          120000))
                return nullptr;
        }
    }

    // Runs the series until it ends by itself or, unless `to_the_end`, until
    // its second trajectory is counted and then stops it.
    QWidget* run_series(bool to_the_end, int finished_before) {
        if (!to_the_end) {
            const auto second_counted = [&] { return counts.finished >= finished_before + 2; };
            while (!second_counted()) {
                if (QWidget* done = open_dialog(end_of_run_dialog, 0)) return done;  // a short series
                if (answer_commentary()) continue;
                if (!wait_for([&] {
                        return second_counted() || dialog_is_open(end_of_run_dialog) ||
                               dialog_is_open(commentary_dialog);
                    }, 120000))
                    return nullptr;
            }
            trigger_menu_entry(zx::ids::menu::bar, stop_entry);
        }
        return end_of_run_answering_commentaries();
    }

    int commentaries_ = 0;
};

TEST_F(LongSession, AHundredSeriesOfEveryCaseKeepMemoryAndWindowsFlat) {
    constexpr int series_count = under_thread_sanitizer ? 30 : 100;
    constexpr int warm_up = 24;  // every case twice: Qt's caches are filled
    size_t memory_after_warm_up = 0;
    int widgets_after_warm_up = 0;
    start_program();
    for (int series = 0; series < series_count; ++series) {
        const Choice& choice = every_choice[series % choice_count];
        SCOPED_TRACE(testing::Message() << "series " << series + 1 << ", " << choice.name);
        choose(choice);
        const int finished_before = counts.finished;
        const int started_before = counts.started;
        const int commentaries_before = commentaries_;
        const bool commentary = series % 3 == 0;
        start_series(commentary);
        QWidget* done = run_series(series % 5 == 0 && choice.case_code != 22, finished_before);
        ASSERT_NE(done, nullptr) << "no end-of-run dialog; open:" << visible_windows();
        // Commentary comes before the first and the tenth trajectory, and
        // only when it was asked for.
        const bool tenth_begun = counts.started - started_before >= 10;
        EXPECT_EQ(commentaries_ - commentaries_before, commentary ? 1 + int(tenth_begun) : 0);
        EXPECT_EQ(counts.dones, series + 1);
        EXPECT_EQ(counts.started, counts.finished + counts.stopped);
        EXPECT_GE(counts.finished, finished_before + 1);
        EXPECT_EQ(window_exists(12), choice.case_code >= 2) << "the mass-weighted window follows the reaction";
        EXPECT_FALSE(window_exists(33)) << "the commentary window is closed again";
        if (series + 1 == warm_up) {
            memory_after_warm_up = resident_bytes();
            widgets_after_warm_up = visible_top_level_widgets();
        }
        if (series + 1 == series_count) {
            const double growth_mb = (double(resident_bytes()) - double(memory_after_warm_up)) / (1 << 20);
            RecordProperty("memory_growth_kb", static_cast<int>(growth_mb * 1024));
            if (!sanitized) {
                EXPECT_LT(growth_mb, 16.0) << "memory grows from series to series";
            }
            EXPECT_EQ(visible_top_level_widgets(), widgets_after_warm_up);
            exit_program_from(done);
        } else {
            ASSERT_TRUE(click(done, different_parameters));
        }
    }
}

}  // namespace
}  // namespace zx::test
