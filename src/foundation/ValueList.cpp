/*
 * Builds and copies the typed value slots of one object from its field list. The constructor sizes
 * one block from the model and places the doubles, the holder pointers and the integer slots in
 * that order. It stores in each double or holder field's integer slot that field's index into the
 * matching region, then takes holders from a pool batch and writes the field defaults. Typed
 * accessors reach doubles and holders through that stored index, which SecondaryIndex checks, and
 * the destructor hands every holder back with Recycle.
 */
#include "foundation/ValueList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace aw {
namespace {

bool IsDoubleSlot(CTFieldType t) { return t == ftDouble || t == ftCurrency || t == ftDateTime; }
bool IsHolderSlot(CTFieldType t) { return t == ftBinary || t == ftGUID || t == ftUnicodeString; }

// Only called for holder types, so any type other than binary or GUID gets a string holder.
CTPooledValue* ObtainHolder(CTPoolBatch& batch, CTFieldType t)
{
  switch (t) {
  case ftBinary: return batch.Obtain<CTPooledBinary>();
  case ftGUID: return batch.Obtain<CTPooledGUID>();
  default: return batch.Obtain<CTPooledString>();
  }
}

} // namespace

CTValueList::CTValueList(const CTFieldList* pModel, bool bNoInitValues) : v_model(pModel)
{
  const CTFieldList& model = *pModel;
  for (const CTFieldInfo* field : model) {
    // A null field entry counts as an integer field here and in every later pass, so it gets only
    // an integer slot.
    const CTFieldType type = field ? field->GetType() : ftInteger;
    v_nDbls += IsDoubleSlot(type) ? 1 : 0;
    v_nPtrs += IsHolderSlot(type) ? 1 : 0;
  }
  v_nInts = static_cast<int>(model.size());
  // Doubles first, then pointers, then 32-bit integers keeps each region aligned, since no region
  // needs stricter alignment than the one before it.
  static_assert(alignof(double) >= alignof(CTPooledValue*) && alignof(CTPooledValue*) >= alignof(std::int32_t));
  // Example: fields Integer, Double, String, Currency on a 64-bit target give two doubles, one
  // pointer and four integers: 16 + 8 + 16 = 40 bytes.
  const std::size_t nBytes = sizeof(double) * static_cast<std::size_t>(v_nDbls) +
                             sizeof(CTPooledValue*) * static_cast<std::size_t>(v_nPtrs) +
                             sizeof(std::int32_t) * static_cast<std::size_t>(v_nInts);
  // At least one byte, so an empty model still yields a block for the region pointers.
  v_block.reset(new std::byte[std::max<std::size_t>(nBytes, 1)]);
  v_dbls = reinterpret_cast<double*>(v_block.get());
  v_ptrs = reinterpret_cast<CTPooledValue**>(v_dbls + v_nDbls);
  v_ints = reinterpret_cast<std::int32_t*>(v_ptrs + v_nPtrs);
  int nDbls = 0, nPtrs = 0;
  for (std::size_t ix = 0; ix < model.size(); ++ix) {
    const CTFieldInfo* field = model[ix];
    const CTFieldType type = field ? field->GetType() : ftInteger;
    // For the example model the integer slots end as 0, 0, 0, 1: the integer starts at zero, the
    // double field points to double 0, the string to holder 0 and the currency to double 1.
    v_ints[ix] = 0;
    if (IsDoubleSlot(type)) {
      v_ints[ix] = nDbls;
      v_dbls[nDbls++] = 0;
    } else if (IsHolderSlot(type)) {
      v_ints[ix] = nPtrs++;
    }
  }
  // Holders are obtained in field order, into the holder indexes assigned above.
  if (v_nPtrs > 0) {
    CTPoolBatch batch;
    for (std::size_t ix = 0; ix < model.size(); ++ix)
      if (const CTFieldType type = model[ix] ? model[ix]->GetType() : ftInteger; IsHolderSlot(type))
        v_ptrs[v_ints[ix]] = ObtainHolder(batch, type);
  }
  // Defaults go through the typed setters, so they rely on the slots and holders set up above.
  for (std::size_t ix = 0; ix < model.size() && !bNoInitValues; ++ix) {
    const CTFieldInfo* field = model[ix];
    if (!field)
      continue;
    const int nIx = static_cast<int>(ix);
    switch (field->GetType()) {
    case ftBoolean: SetBooleanValue(nIx, field->GetBooleanDftValue()); break;
    case ftInteger: SetIntegerValue(nIx, field->GetIntegerDftValue()); break;
    case ftDouble: SetDoubleValue(nIx, field->GetDoubleDftValue()); break;
    case ftCurrency: SetCurrencyValue(nIx, field->GetCurrencyDftValue()); break;
    case ftDateTime: SetTDateTimeValue(nIx, field->GetTDateTimeDftValue()); break;
    case ftUnicodeString: SetUnicodeStringValue(nIx, field->GetUnicodeStringDftValue()); break;
    default: break; // GUIDs start all zero, byte arrays empty
    }
  }
}

CTValueList::~CTValueList()
{
  // Hands each holder back to its pool; the block itself is freed by v_block.
  for (int i = 0; i < v_nPtrs; ++i)
    v_ptrs[i]->Recycle();
}

std::size_t CTValueList::CheckedIndex(int nIx) const
{
  if (nIx < 0 || nIx >= NumberOfValues())
    throw std::out_of_range("Value index out of bounds (" + std::to_string(nIx) + ")");
  return static_cast<std::size_t>(nIx);
}

std::size_t CTValueList::SecondaryIndex(int nIx, int nCount) const
{
  const std::int32_t slot = IntSlot(nIx);
  // A negative or too large slot throws instead of reading outside the double or holder region.
  if (slot < 0 || slot >= nCount)
    throw std::out_of_range("Value index " + std::to_string(nIx) + " read with the accessor of another type");
  return static_cast<std::size_t>(slot);
}

CTFieldType CTValueList::TypeOf(int nIx) const
{
  const CTFieldInfo* field = (*v_model)[CheckedIndex(nIx)];
  return field ? field->GetType() : ftInteger;
}

void CTValueList::GetRefValues(int nIx, std::int32_t& nClsID, std::int32_t& nObjID) const
{
  nClsID = IntSlot(nIx);
  // The class id sits at nIx and the object id in the next integer slot; both indexes are checked.
  nObjID = IntSlot(nIx + 1);
}

std::int64_t CTValueList::GetCurrencyValue(int nIx) const
{
  // llrint rounds in the default mode, to nearest with ties to even.
  return std::llrint(GetDoubleValue(nIx) * 10000.0);
}

void CTValueList::SetCurrencyValue(int nIx, std::int64_t nCount)
{
  // Example: a count of 12345 is stored as 1.2345, which GetCurrencyValue turns back into 12345.
  SetDoubleValue(nIx, static_cast<double>(nCount) / 10000.0);
}

void CTValueList::SetBinaryValue(int nIx, std::span<const std::byte> bytes)
{
  // An empty span returns before touching the holder, so the previous bytes stay.
  if (bytes.empty())
    return;
  Holder<CTPooledBinary>(nIx).SetValue(ByteArray(bytes.begin(), bytes.end()));
}

void CTValueList::CopyValues(const CTValueList& pFromList, int nFromIx, bool bAlsoRelations, bool bBinariesAlso)
{
  int end = NumberOfValues();
  // With differing models only the common prefix is copied, and a type mismatch anywhere in it,
  // even before nFromIx, aborts the whole copy.
  if (v_model != pFromList.v_model) {
    end = std::min(NumberOfValues(), pFromList.NumberOfValues());
    for (int i = 0; i < end; ++i)
      if (TypeOf(i) != pFromList.TypeOf(i))
        return;
  }
  for (int i = std::max(nFromIx, 0); i < end; ++i) {
    const CTFieldInfo* field = (*v_model)[i];
    if (!bAlsoRelations && field && field->GetReferenceTo()) {
      // Together with the loop increment this skips both the class id and the object id.
      ++i; // the object id of the pair; an ordered link's order field follows and is copied
      continue;
    }
    CopyOne(pFromList, i, bBinariesAlso);
  }
}

void CTValueList::CopyOne(const CTValueList& from, int nIx, bool bBinariesAlso)
{
  switch (TypeOf(nIx)) {
  case ftBoolean:
  // Booleans are stored as integers, so copying the raw integer keeps them.
  case ftInteger: SetIntegerValue(nIx, from.GetIntegerValue(nIx)); break;
  case ftDouble:
  case ftCurrency:
  case ftDateTime: SetDoubleValue(nIx, from.GetDoubleValue(nIx)); break;
  case ftBinary:
    // Without bBinariesAlso the destination keeps its own bytes.
    if (bBinariesAlso)
      Holder<CTPooledBinary>(nIx).SetValue(from.GetBinaryValue(nIx));
    break;
  case ftGUID: SetTGUIDValue(nIx, from.GetTGUIDValue(nIx)); break;
  case ftUnicodeString: SetUnicodeStringValue(nIx, from.GetUnicodeStringValue(nIx)); break;
  }
}

} // namespace aw
