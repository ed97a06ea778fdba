/*
 * Keeps live dataset pointers in a vector guarded by a recursive mutex, held in one function-local
 * static instance. Remove erases every copy of a pointer, and ForEach visits the datasets in
 * insertion order under the lock.
 */
#include "data/adsdata/dataset_registry.h"

#include <algorithm>

namespace data {

DataSetRegistry& DataSetRegistry::Instance() {
  static DataSetRegistry registry;
  return registry;
}

void DataSetRegistry::Add(AdsBoundDataSet* dataSet) {
  std::lock_guard guard(lock_);
  data_sets_.push_back(dataSet);
}

void DataSetRegistry::Remove(AdsBoundDataSet* dataSet) {
  std::lock_guard guard(lock_);
  std::erase(data_sets_, dataSet);
}

void DataSetRegistry::ForEach(const std::function<void(AdsBoundDataSet&)>& visit) {
  std::lock_guard guard(lock_);
  for (AdsBoundDataSet* dataSet : data_sets_)
    visit(*dataSet);
}

}  // namespace data
