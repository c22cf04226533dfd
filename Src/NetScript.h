// The network commands of scripted runs: several headless games on one machine host, join,
// exchange numbered test messages and write down what each applied, so that a test can compare
// the machines. The script's "net" lines reach RunNetScriptCommand.
#pragma once

// 0: done; 1: still waiting for the network, ask again on the next pass; -1: failed.
int RunNetScriptCommand(const char* command);
