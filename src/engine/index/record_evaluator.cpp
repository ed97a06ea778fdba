/*
 * Serves key and condition evaluation through one accessor that is rebound to each image. Memo
 * reads go back to the source through a callback that uses recno_, so every call sets recno_
 * before it evaluates.
 */
#include "engine/index/record_evaluator.h"

namespace engine {

RecordEvaluator::RecordEvaluator(const RecordLayout& layout, CharType storedChars,
                                 RecordSource& source)
    : source_(source), accessor_(layout, storedChars, [this](size_t field, std::string& out) {
        // The lambda reads recno_ when it is called, not when the evaluator is built, so the memo
        // comes from the record most recently bound.
        source_.ReadMemo(recno_, field, out);
      }) {}

bool RecordEvaluator::KeyOf(IndexTag& tag, int64_t recno, bool deleted, const unsigned char* image,
                            std::string& key) {
  // Set before Bind and evaluation so that memo reads during evaluation hit this record.
  recno_ = recno;
  accessor_.Bind(image, recno, deleted);
  return tag.KeyOf(accessor_, key);
}

bool RecordEvaluator::Holds(Expression& condition, int64_t recno, bool deleted,
                            const unsigned char* image, bool exact) {
  recno_ = recno;
  accessor_.Bind(image, recno, deleted);
  return condition.IsTrue(accessor_, exact);
}

}  // namespace engine
