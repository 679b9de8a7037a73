// Commentary for students from "messages.txt", before trajectories 1 and 10.
#pragma once

#include <string>

namespace zx {

constexpr int message_line_count = 96;
constexpr int message_line_length = 70;

struct StudentMessages {
    // Lines 1..96 at [0..95], blank padded, exactly as read from the file.
    char lines[message_line_count][message_line_length];
    // The lines as shown in the current series: `lines` with the first "&"
    // of each replaced by this series' minimum barrier. Kept apart from
    // `lines` so that every series fills in its own barrier.
    char shown[message_line_count][message_line_length];
    bool loaded;
    bool placeholders_done;   // re-armed at every series start
};

extern StudentMessages student_messages;

// Reads "messages.txt" (current directory, then the program's data folder)
// once per run; missing or unreadable: a message box, then the program ends.
void load_student_messages();
// The same from a given path (the lookup already done).
void load_student_messages_from(const std::string& path);
void insert_barrier_into_messages();
void show_student_commentary();

// First line (1-based) of the four shown before trajectory 1 (or before
// trajectory 10 when `tenth` is true) for a case code; 0 for a code that has
// no block.
int first_commentary_line(int case_code, bool tenth);

}  // namespace zx
