#pragma once

namespace desktop {

// For the kill tests: with LACEBLOOM_KILL_AT_WRITE set, every stage of every atomic file write
// is told on standard error ("write-boundary: <file> <n> <stage>", n counting the writes of that
// file from 1), and the process kills itself (SIGKILL) at the one named "<file>:<n>:<stage>"
// (stages: begin, half, synced, renamed; any other value only traces). Built only with
// LACEBLOOM_TEST_HOOKS; the environment is the test's, never the player's input.
void installWriteKillSwitchFromEnvironment();

}  // namespace desktop
