#pragma once
// Two ways of doing the same work, measured so that a shared, loaded machine still gives a figure
// worth keeping: both warmed up first, then run in turns (A, B, A, B, ...), each run timed in the
// thread's own CPU time, which other processes do not stretch. The figure of record is the
// median of the run-by-run ratios B/A, with their spread (lowest and highest ratio); each side's
// median time is printed beside it for scale only.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace zorva::bench {

inline double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <class F>
double timed(F& f)
{
    const double start = threadSeconds();
    f();
    return threadSeconds() - start;
}

inline double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Comparison {
    double ratio = 0;    // median of B/A run by run
    double lowest = 0;   // its spread
    double highest = 0;
    double secondsA = 0; // median of each side
    double secondsB = 0;
    int runs = 0;

    // "1.42 (1.38-1.51; 12.1 ms / 8.5 ms, 15 runs)"
    std::string text() const
    {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "%.2f (%.2f-%.2f; %.2f ms / %.2f ms, %d runs)", ratio, lowest, highest,
                      secondsB * 1e3, secondsA * 1e3, runs);
        return buffer;
    }
};

// `a` is the reference (the raw statement), `b` what is measured against it.
template <class A, class B>
Comparison compare(A&& a, B&& b, int runs = 15, int warmUp = 3)
{
    for (int i = 0; i < warmUp; ++i) {
        a();
        b();
    }
    std::vector<double> ta, tb, ratios;
    for (int i = 0; i < runs; ++i) {
        // Which side goes first alternates too, so that neither always runs on a warmer cache.
        double x, y;
        if (i % 2) {
            y = timed(b);
            x = timed(a);
        } else {
            x = timed(a);
            y = timed(b);
        }
        ta.push_back(x);
        tb.push_back(y);
        ratios.push_back(x > 0 ? y / x : 0);
    }
    Comparison c;
    c.ratio = medianOf(ratios);
    c.lowest = *std::min_element(ratios.begin(), ratios.end());
    c.highest = *std::max_element(ratios.begin(), ratios.end());
    c.secondsA = medianOf(ta);
    c.secondsB = medianOf(tb);
    c.runs = runs;
    return c;
}

} // namespace zorva::bench
