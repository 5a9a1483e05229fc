#pragma once

namespace desktop {

// For the kill tests: with LACEBLOOM_KILL_AT_WRITE set, every stage of every file write is told
// on standard error ("write-boundary: <file> <n> <stage>", n counting the writes of that file
// from 1), and the process kills itself (SIGKILL) at the one named "<file>:<n>:<stage>" (stages:
// queued, when the game hands the write to its writer; then begin, half, synced, renamed as the
// writer writes it; any other value only traces). The writer then writes every write handed in
// (no newer write replaces a waiting one), so the n-th write is the same in every run.
// LACEBLOOM_WRITE_DELAY_MS=N besides makes each write wait N ms after its begin, like a slow
// disk, so that later writes queue up behind it. Built only with LACEBLOOM_TEST_HOOKS; the
// environment is the test's, never the player's input.
void installWriteKillSwitchFromEnvironment();

}  // namespace desktop
