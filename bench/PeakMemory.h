#pragma once

namespace bench {

// The most memory this process has held resident at any moment so far, in MiB. It only grows,
// so a benchmark that runs after a bigger one reports the bigger one's peak.
double peakResidentMiB();

}  // namespace bench
