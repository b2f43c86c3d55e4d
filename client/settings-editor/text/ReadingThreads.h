// The threads that read a large settings file, made once and kept for the
// process: the allocator keeps memory per thread, so the memory of one read
// serves the next read on the same threads rather than lying idle in the
// threads of the reads before.
#pragma once

#include <functional>

namespace scrivel
{

// work(t) for each t below the count, t = 0 on the calling thread, each
// other on a kept thread (made when first needed); returns when all have
// ended, with the first exception of any. One run at a time; work must not
// start another.
void RunOnReadingThreads(int count, const std::function<void(int)>& work);

} // namespace scrivel
