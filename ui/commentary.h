// Commentary for students from "messages.txt", before trajectories 1 and 10.
#pragma once

namespace zx {

struct StudentMessages {
    char lines[96][70];       // lines 1..96 at [0..95], blank padded
    int count;                // 96
    bool loaded;
    bool placeholders_done;   // re-armed at every series start
};

extern StudentMessages student_messages;

void load_student_messages();
void insert_barrier_into_messages();
void show_student_commentary();

}  // namespace zx
