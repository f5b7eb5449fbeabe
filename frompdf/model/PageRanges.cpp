/*
 * Keeps an editable list of page ranges beside a committed copy. add, remove and clear change only
 * the current list and then recompute whether it differs from the committed one. commit copies
 * current over committed, and revert copies committed back. Every change except setRanges and
 * setLimits emits changed().
 */
#include "frompdf/model/PageRanges.h"

PageRanges::PageRanges(QObject* parent)
    : QObject(parent)
{
}

void PageRanges::setRanges(const PageRangeList& ranges)
{
    m_current = ranges;
    m_committed = ranges;
    m_modified = false;
}

void PageRanges::setLimits(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

bool PageRanges::isInside(int from, int to) const
{
    return m_minimum <= from && from <= m_maximum && m_minimum <= to && to <= m_maximum;
}

void PageRanges::add(int from, int to)
{
    if (!isInside(from, to) || from > to)
        return;
    m_current << PageRange(from, to);
    emit added(from, to);
    updateModified();
    emit changed();
}

void PageRanges::remove(int from, int to)
{
    if (m_current.removeAll(PageRange(from, to)) == 0)
        return;
    updateModified();
    emit changed();
}

void PageRanges::clear()
{
    m_current.clear();
    updateModified();
    emit changed();
}

void PageRanges::commit()
{
    m_committed = m_current;
    m_modified = false;
    emit changed();
}

void PageRanges::revert()
{
    m_current = m_committed;
    m_modified = false;
    emit changed();
}

void PageRanges::updateModified()
{
    // Whole lists are compared in order, so [(1,3),(5,5)] against [(5,5),(1,3)] counts as
    // modified.
    m_modified = m_current != m_committed;
}
