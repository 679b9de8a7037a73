// Paces the drawing of a trajectory so that a student can follow it.
//
// Unpaced, a trajectory is over in a fraction of a second. While plotting
// is on, the run thread waits after every plotted sample so that samples
// are shown at a steady rate; Accelerate and Slow Down still change the
// simulated time per sample. With plotting off nothing waits.
#pragma once

namespace zx {

// Plotted samples shown per second of wall-clock time.
constexpr int paced_samples_per_second = 400;

// Hook after each plotted sample: waits for the sample's turn; returns at
// once when a stop has been requested or arrives during the wait.
void pace_after_sample();
// Forgets the schedule, so that time spent in a dialog is not made up later.
void restart_pacing();
// Ends a wait at once (Stop and Restart).
void wake_pacing();
// Changes the rate (samples per second); 0 means no waiting at all. The
// program keeps paced_samples_per_second; tests use it to run series quickly.
void set_pacing_rate(int samples_per_second);

}  // namespace zx
