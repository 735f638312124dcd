/*
 * Keeps one free list of recycled pooled values per pool index, linked through each value's
 * v_nextValue, with a count per list, all behind one mutex. TakeHead and PushHead pop and push
 * under that lock. TakeHeadLocked does the same pop without locking, for callers already holding
 * PoolLock. ReleaseAllPools deletes every parked value.
 */
#include "foundation/ValuePooling.h"

#include <mutex>

namespace aw {
namespace {

struct Pools
{
  std::mutex lock;
  std::array<CTPooledValue*, kPoolCount> heads{};
  std::array<std::size_t, kPoolCount> counts{};
};

// Created on first use and never destroyed: holders may be recycled while
// other static objects are torn down at the end of the process.
Pools& ThePools()
{
  static Pools* pools = new Pools();
  return *pools;
}

} // namespace

namespace detail {

CTPooledValue* TakeHead(int nPoolIx)
{
  // The lock is taken here because TakeHeadLocked itself never locks.
  std::lock_guard guard(PoolLock());
  return TakeHeadLocked(nPoolIx);
}

std::mutex& PoolLock() { return ThePools().lock; }

// The caller must hold PoolLock; an empty list answers null and leaves the count unchanged.
CTPooledValue* TakeHeadLocked(int nPoolIx)
{
  Pools& pools = ThePools();
  CTPooledValue* head = pools.heads[nPoolIx];
  if (head) {
    pools.heads[nPoolIx] = head->v_nextValue;
    --pools.counts[nPoolIx];
  }
  return head;
}

void PushHead(int nPoolIx, CTPooledValue* pObj)
{
  Pools& pools = ThePools();
  std::lock_guard guard(pools.lock);
  pObj->v_nextValue = pools.heads[nPoolIx];
  pools.heads[nPoolIx] = pObj;
  ++pools.counts[nPoolIx];
}

} // namespace detail

void ReleaseAllPools()
{
  Pools& pools = ThePools();
  for (int ix = 0; ix < kPoolCount; ++ix) {
    CTPooledValue* head;
    {
      std::lock_guard guard(pools.lock);
      head = pools.heads[ix];
      pools.heads[ix] = nullptr;
      pools.counts[ix] = 0;
    }
    while (head) {
      CTPooledValue* next = head->v_nextValue;
      delete head;
      head = next;
    }
  }
}

std::size_t PooledFreeCount(int nPoolIx)
{
  Pools& pools = ThePools();
  std::lock_guard guard(pools.lock);
  return pools.counts[nPoolIx];
}

} // namespace aw
