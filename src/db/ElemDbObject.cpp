/*
 * Holds the objects of one table in memory. Each CTElemDbObject keeps its record values, with the
 * id mirrored in field 0, a status bitmask and its referrers, the relations through which other
 * objects point at it. CTElemDbObjectMap owns these objects by id in a hash map, hands out new ids
 * from a running maximum, and lets callers take objects out and put them back. One bucket count,
 * shared by all maps, sizes a map built as sized when its first object arrives.
 */
#include "db/ElemDbObject.h"

#include "db/TransactionLayer.h"

#include <algorithm>
#include <ostream>

namespace aw {
namespace {

// The shared bucket count for sized maps, 499 until SetTableSize changes it; a function-local
// static is set up on first use.
int& TableSize()
{
  static int size = 499;
  return size;
}

} // namespace

CTElemDbObject::CTElemDbObject(CTTableInfo* pTblInfo)
  : v_tblInfo(pTblInfo), v_values(&pTblInfo->GetFieldInfo(), false)
{
}

// The copy gets its own value list, with binaries copied too, plus the same referrers and status.
CTElemDbObject::CTElemDbObject(const CTElemDbObject& pObj)
  : v_id(pObj.v_id), v_tblInfo(pObj.v_tblInfo), v_values(&pObj.v_tblInfo->GetFieldInfo(), true),
    v_referrers(pObj.v_referrers), v_status(pObj.v_status)
{
  v_values.CopyValues(pObj.v_values, 0, true, true);
}

// Keeps v_id and field 0 equal; CopyValuesFromList reads the id back from field 0 for the same
// reason.
void CTElemDbObject::SetID(int nID)
{
  v_id = nID;
  v_values.SetIntegerValue(0, nID);
}

void CTElemDbObject::CopyValuesFromList(const CTValueList& pValues, bool bBinariesAlso)
{
  v_values.CopyValues(pValues, 0, true, bBinariesAlso);
  v_id = v_values.GetIntegerValue(0);
}

void CTElemDbObject::AddReferrer(const CTTableLink* pLink, int nClsID, int nObjID)
{
  v_referrers.push_back(CTDbRelation{pLink, nClsID, nObjID});
}

// Erases every matching relation, so a relation that AddReferrer added twice goes in one call.
void CTElemDbObject::RemoveReferrers(const CTTableLink* pLink, int nClsID, int nObjID)
{
  std::erase_if(v_referrers, [&](const CTDbRelation& r) {
    return r.v_model == pLink && r.v_refClsID == nClsID && r.v_refObjID == nObjID;
  });
}

bool CTElemDbObject::HasReferrer(const CTTableLink* pLink, int nClsID, int nObjID) const
{
  return std::any_of(v_referrers.begin(), v_referrers.end(), [&](const CTDbRelation& r) {
    return r.v_model == pLink && r.v_refClsID == nClsID && r.v_refObjID == nObjID;
  });
}

// Walks the fields from 1 because field 0 is the id. A class id below 0 or an object id below 1
// means the reference has no target.
void CTElemDbObject::RemoveReferences(CTTransactionLayer& pTopLayer)
{
  const CTFieldList& fields = v_tblInfo->GetFieldInfo();
  for (int ix = 1; ix < static_cast<int>(fields.size()); ++ix) {
    const CTTableLink* link = fields[ix] ? fields[ix]->GetReferenceTo() : nullptr;
    if (!link)
      continue;
    std::int32_t clsID, objID;
    v_values.GetRefValues(ix, clsID, objID);
    if (clsID < 0 || objID < 1)
      continue;
    // MakeWritable is called only for a target that actually holds this object as a referrer.
    if (const CTElemDbObject* target = pTopLayer.FindObject(clsID, objID);
        target && target->HasReferrer(link, TableIndex(), v_id))
      pTopLayer.MakeWritable(clsID, objID)->RemoveReferrers(link, TableIndex(), v_id);
  }
}

void CTElemDbObject::Dump(std::ostream& out) const
{
  out << "    OBJECT " << v_id << "\n";
  out << "      status =";
  if (v_status & elemInserted)
    out << " INSERTED";
  if (v_status & elemUpdated)
    out << " UPDATED";
  if (v_status & elemDeleted)
    out << " DELETED";
  out << "\n";
  for (const CTDbRelation& r : v_referrers)
    out << "      referred by (" << r.v_refClsID << ", " << r.v_refObjID << ") - "
        << (r.v_model ? r.v_model->GetAssociationName() : std::string()) << "\n";
  out << "    END OBJECT\n";
}

CTElemDbObjectMap::CTElemDbObjectMap(CTTableInfo* pTblInfo, bool bSized)
  : v_tblInfo(pTblInfo), v_nbFields(pTblInfo->FieldCount()), v_sized(bSized)
{
}

void CTElemDbObjectMap::Reserve(int nElements)
{
  // Sized when the first element comes: most tables of an engine stay empty
  // in a session, and their buckets would only cost start-up time.
  const std::size_t wanted = std::max<std::size_t>(static_cast<std::size_t>(std::max(nElements, 0)),
                                                   v_sized ? static_cast<std::size_t>(GetTableSize()) : 0);
  // Example: on an empty sized map, Reserve(0) reserves max(0, 499) = 499 buckets; once the map
  // holds objects, it does nothing.
  if (v_data.empty() && wanted > v_data.bucket_count())
    v_data.reserve(wanted);
}

CTElemDbObject* CTElemDbObjectMap::FindObject(int nObjID) const
{
  auto it = v_data.find(nObjID);
  return it == v_data.end() ? nullptr : it->second.get();
}

CTElemDbObject* CTElemDbObjectMap::NewObject(int nTryObjID)
{
  int id = nTryObjID;
  // An id of 0 draws the next id, so with v_maxID at 7 the object gets 8. A given id only raises
  // the maximum, and an object that already has that id is replaced.
  if (id == 0)
    id = ++v_maxID;
  else
    v_maxID = std::max(v_maxID, id);
  auto elem = std::make_unique<CTElemDbObject>(v_tblInfo);
  elem->SetID(id);
  CTElemDbObject* raw = elem.get();
  Reserve(0);
  v_data[id] = std::move(elem);
  return raw;
}

bool CTElemDbObjectMap::AddLoaded(std::unique_ptr<CTElemDbObject> pElem)
{
  const int id = pElem->ID();
  Reserve(0);
  // try_emplace leaves pElem untouched when the id already exists, so the first object is kept,
  // the refused one is destroyed on return, and false is returned.
  auto [it, inserted] = v_data.try_emplace(id, std::move(pElem));
  if (inserted)
    v_maxID = std::max(v_maxID, id);
  return inserted;
}

// Gives up ownership, or returns null for an unknown id. v_maxID is not lowered, so NewObject does
// not reuse the id.
std::unique_ptr<CTElemDbObject> CTElemDbObjectMap::Take(int nObjID)
{
  auto it = v_data.find(nObjID);
  if (it == v_data.end())
    return nullptr;
  std::unique_ptr<CTElemDbObject> elem = std::move(it->second);
  v_data.erase(it);
  return elem;
}

std::vector<std::unique_ptr<CTElemDbObject>> CTElemDbObjectMap::TakeAll()
{
  std::vector<std::unique_ptr<CTElemDbObject>> all;
  all.reserve(v_data.size());
  for (auto& [id, elem] : v_data)
    all.push_back(std::move(elem));
  v_data.clear();
  return all;
}

void CTElemDbObjectMap::Dump(std::ostream& out) const
{
  if (v_data.empty())
    return;
  out << "  MAP " << v_tblInfo->GetTableIndex() << "\n";
  for (const CTElemDbObject* elem : Elements())
    elem->Dump(out);
  out << "  END MAP\n";
}

void CTElemDbObjectMap::Put(std::unique_ptr<CTElemDbObject> pElem)
{
  const int id = pElem->ID();
  Reserve(0);
  v_data[id] = std::move(pElem);
}

void CTElemDbObjectMap::RemoveAll()
{
  v_data.clear();
  // Resetting the maximum makes new ids start at 1 again.
  v_maxID = 0;
}

// Scans the ids still present, so after Take this can be lower than v_maxID. It is 0 for an empty
// map.
int CTElemDbObjectMap::GetLargestID() const
{
  int largest = 0;
  for (const auto& [id, elem] : v_data)
    largest = std::max(largest, id);
  return largest;
}

std::vector<CTElemDbObject*> CTElemDbObjectMap::Elements() const
{
  std::vector<CTElemDbObject*> elements;
  elements.reserve(v_data.size());
  for (const auto& [id, elem] : v_data)
    elements.push_back(elem.get());
  // Sorted by id because the hash map's order is arbitrary. The map keeps ownership of the
  // returned pointers.
  std::sort(elements.begin(), elements.end(), [](const CTElemDbObject* a, const CTElemDbObject* b) { return a->ID() < b->ID(); });
  return elements;
}

void CTElemDbObjectMap::SetTableSize(int nSize)
{
  // Sizes of 8 or less are ignored, and the current value is kept.
  if (nSize > 8)
    TableSize() = nSize;
}

int CTElemDbObjectMap::GetTableSize()
{
  return TableSize();
}

} // namespace aw
