// The rows of a very large reader reply: gathered in an intermediate alert
// and handed, each time it grows beyond the part size, to a background
// compressor that appends it to the request's rows as a flags byte and the
// part (compressed when that makes it smaller). The reader adds its rows
// here instead of to the rows alert, and calls Finish before it returns.
//
// Belongs to the reader's thread; the compressor touches only the rows
// alert of the request until Finish (or the destructor) has waited for it.
#pragma once

#include "MHDX.h"

#include "ThreadCompress.h"

#include <cstddef>

class LargeReplyRows
{
public:
    // Parts beyond this many bytes are handed over.
    static constexpr std::size_t PartSize = 9999999;

    explicit LargeReplyRows(MHDX& request, std::size_t partSize = PartSize);
    // Waits for the compressor; an error of the compressor is dropped here
    // (call Finish to learn of it).
    ~LargeReplyRows();
    LargeReplyRows(const LargeReplyRows&) = delete;
    LargeReplyRows& operator=(const LargeReplyRows&) = delete;

    // Appends one row (a nested alert) and counts it.
    void Add(const CAlert& row);
    // For rows of several plain fields: the reader appends them to the
    // current part, then calls RowDone, which counts the row and hands the
    // part over when it has grown beyond the part size.
    CAlert& Part() { return m_part; }
    void RowDone();
    // Hands over the remainder (also when it is empty, so the reply always
    // ends with a part) and waits until every part is in the rows; rethrows
    // what stopped the compressor. Runs once.
    void Finish();

private:
    MHDX& m_request;
    std::size_t m_partSize;
    CAlert m_part;
    Library::Thread::CThreadCompress m_compressor;
    bool m_finished = false;
};
