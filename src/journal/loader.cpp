#include "journal/loader.h"

#include <cstddef>
#include <cstdint>

#include "codec/cp1251.h"
#include "journal/record_fields.h"
#include "platform/numbers.h"

namespace morvek {

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Digits read as they stand: the same in UTF-8 and Windows-1251.
float Number(const XmlValue& value) {
  const std::string_view utf8 = value.Utf8();
  return IsAscii(utf8) ? StrToFloat(utf8) : StrToFloat(value.Text());
}

std::string TextOf(const XmlValue& value) {
  return value.Text();
}

int Whole(float value) {
  return TruncToInt(value);
}

// A document is whole when its MAC comes: the room its records kept for more is given back.
void Tighten(check& c) {
  c.sales.shrink_to_fit();
  c.cp_sales.shrink_to_fit();
  c.discounts.shrink_to_fit();
  c.surcharges.shrink_to_fit();
  c.payments.shrink_to_fit();
  c.cash_ins.shrink_to_fit();
  c.cash_outs.shrink_to_fit();
  c.comments.shrink_to_fit();
  c.service_infos.shrink_to_fit();
  c.line_order.shrink_to_fit();
  c.end.taxes.shrink_to_fit();
}

void Tighten(zvit& z) {
  z.taxes.shrink_to_fit();
  z.pays.shrink_to_fit();
  z.rotates.shrink_to_fit();
  z.counts.shrink_to_fit();
}

void Tighten(KeyedRecords<dat>& documents, int position) {
  const auto it = documents.find(position);
  if (it == documents.end()) return;
  for (auto& [key, c] : it->second.checks) Tighten(c);
  for (auto& [key, z] : it->second.zvits) Tighten(z);
}

// Stores the value in the member its code names in FIELDS and returns that field; a code past the
// list stores nothing and gives nullptr.
template <class Record, std::size_t N>
const Field<Record>* Store(const Field<Record> (&fields)[N], int code, Record& record,
                           const XmlValue& value) {
  if (code < 0 || code >= static_cast<int>(N)) return nullptr;
  const Field<Record>& field = fields[code];
  if (field.kind == FieldKind::kText)
    record.*field.text = TextOf(value);
  else
    record.*field.number = Number(value);
  return &field;
}

// The elements whose own text is stored.
bool TakesText(int element) {
  return element == kMAC || element == kTS || element == kL || element == kH;
}

}  // namespace

void Loader::Root(const XmlName&, const XmlAttributeList& attributes) {
  known_ = {};  // a read of its own: the parser's names are new
  ReadAttributes(attributes);
}

int Loader::CodeOf(const XmlName& name, int element) {
  const auto address = reinterpret_cast<std::uintptr_t>(name.local.data());
  KnownName& known = known_[((address >> 3) * 31 + static_cast<unsigned>(element + 1)) % 256];
  if (known.local != name.local.data() || known.prefix != name.prefix.data() ||
      known.element != element) {
    const std::string_view text = name.Text(name_scratch_);
    known = {name.local.data(), name.prefix.data(), element,
             element < 0 ? control_.dictionary.ElementCode(text)
                         : control_.dictionary.AttributeCode(element, text)};
  }
  return known.code;
}

void Loader::Start(const XmlName& name, const XmlAttributeList& attributes) {
  Settle(false);
  Enter(CodeOf(name, -1));
  if (!TakesText(control_.element)) {
    ReadAttributes(attributes);
    return;
  }
  waiting_ = true;
  content_ = Content::kNothing;
  kept_count_ = 0;
  for (int i = 0; i < attributes.size(); ++i, ++kept_count_) {
    if (kept_count_ == kept_.size()) kept_.emplace_back();
    kept_[kept_count_].first = CodeOf(attributes.Name(i), control_.element);
    kept_[kept_count_].second = attributes.Value(i, value_scratch_).Utf8();
  }
}

void Loader::End() {
  Settle(true);
}

void Loader::Text(std::string_view utf8) {
  if (!waiting_) return;  // text inside elements that store none
  if (content_ == Content::kNothing) {
    content_ = Content::kText;
    text_ = utf8;
  } else if (content_ == Content::kText) {
    text_ += utf8;  // the parser's pieces of one text
  } else {
    Settle(false);
  }
}

void Loader::CData(std::string_view utf8) {
  if (waiting_ && content_ == Content::kNothing) {
    content_ = Content::kCData;
    text_ = utf8;
    return;
  }
  Settle(false);
  Enter(control_.dictionary.ElementCode("#cdata-section"));
}

void Loader::Other(const std::string& name) {
  Settle(false);
  Enter(control_.dictionary.ElementCode(name));
}

void Loader::Settle(bool ended) {
  if (!waiting_) return;
  waiting_ = false;
  if (ended && content_ != Content::kNothing) {
    const XmlValue text = XmlValue::Borrow(text_);
    switch (control_.element) {
      case kMAC: StoreValue(2, text); break;
      case kTS: StoreValue(0, text); break;
      default: StoreValue(1, text); break;  // L and H
    }
  }
  for (std::size_t i = 0; i < kept_count_; ++i)
    StoreValue(kept_[i].first, XmlValue::Borrow(kept_[i].second));
  // A CDATA section is a child of its own, entered after its parent's attributes.
  if (content_ == Content::kCData) Enter(control_.dictionary.ElementCode("#cdata-section"));
}

void Loader::Enter(int code) {
  // The element entered last is closed before a MAC moves on to the next document, so its
  // counter step stays with the document it belongs to.
  AdvanceCounters();
  if (code == kMAC) Tighten(rq_.dats, rq_.doc_index++);
  control_.Enter(code);
}

void Loader::ReadAttributes(const XmlAttributeList& attributes) {
  for (int i = 0; i < attributes.size(); ++i)
    StoreValue(CodeOf(attributes.Name(i), control_.element), attributes.Value(i, value_scratch_));
}

void Loader::AdvanceCounters() {
  const int element = control_.element;
  if (element >= kP && element <= kE) {
    check& c = Receipt();
    int* counters[] = {&c.sale_key,         &c.cp_sale_key, &c.discount_key, &c.surcharge_key,
                       &c.payment_key,      &c.cash_in_key, &c.cash_out_key, &c.comment_key,
                       &c.service_info_key, &c.cancel_key,  &c.end_key};
    ++*counters[element - kP];
    ++c.line_no;
  } else if (element == kTX) {
    ++Receipt().end.tax_key;
  } else if (element >= kTXS && element <= kNC) {
    zvit& z = ZReport();
    int* counters[] = {&z.tax_key, &z.pay_key, &z.rotate_key, &z.count_key};
    ++*counters[element - kTXS];
  }
}

void Loader::StoreValue(int code, const XmlValue& value) {
  const int element = control_.element;
  switch (element) {
    case kRQ:
      if (code == 0) rq_.v = Number(value);
      return;
    case kDAT: {
      dat& d = Document();
      switch (code) {
        case 0: d.fn = TextOf(value); return;
        case 1: d.tn = TextOf(value); return;
        case 2: d.zn = TextOf(value); return;
        case 3: d.di = Number(value); return;
        case 4: d.dt = Number(value); return;
        case 5: d.v = Number(value); return;
      }
      return;
    }
    case kMAC: {
      mac& m = rq_.macs[rq_.doc_index];
      if (code == 0) m.di = Number(value);
      if (code == 1) m.nt = Number(value);
      return;
    }
    case kC: {
      check& c = Receipt();
      if (code == 0) {
        c.t = Number(value);
        Document().is_receipt = true;
      } else if (code == 1) {
        c.cn = StrToIntDef(Utf8ToCp1251(value.Utf8()), 0);
      } else if (code == 2) {
        try {
          c.on = TextOf(value);
        } catch (...) {
          c.on = "       ";
        }
      }
      return;
    }
    case kZ:
      if (code == 0) {
        zvit& z = ZReport();
        z.no = Number(value);
        rq_.NoteZNumber(Whole(z.no));
        Document().is_receipt = false;
      }
      return;
    case kTS:
      if (code == 0) Document().ts.value = TextOf(value);
      return;
    case kTXS:
    case kZ_M:
    case kIO:
    case kNC: StoreZReportTotal(code, value); return;
    case kTX: {
      sale_end& end = Receipt().end;
      end.has_taxes = true;
      Store(kTaxFields, code, end.taxes[end.tax_key], value);
      return;
    }
    default:
      if (element >= kP && element <= kE) StoreReceiptLine(code, value);
      return;
  }
}

void Loader::StoreReceiptLine(int code, const XmlValue& value) {
  check& c = Receipt();
  // A line's number also places the line, as line KIND under KEY, in the receipt's line order.
  const auto store = [&](const auto& fields, auto& record, int kind, int key) {
    const auto* field = Store(fields, code, record, value);
    if (field && field->kind == FieldKind::kLine) c.PlaceLine(c.line_no, kind, key);
    return field;
  };
  switch (control_.element) {
    case kP: store(kSaleFields, c.sales[c.sale_key], kLineP, c.sale_key); return;
    case kCP: store(kSaleFields, c.cp_sales[c.cp_sale_key], kLineCP, c.cp_sale_key); return;
    case kD: store(kUpDownFields, c.discounts[c.discount_key], kLineD, c.discount_key); return;
    case kS: store(kUpDownFields, c.surcharges[c.surcharge_key], kLineS, c.surcharge_key); return;
    case kM: store(kPayFields, c.payments[c.payment_key], kLineM, c.payment_key); return;
    case kI: store(kInOutFields, c.cash_ins[c.cash_in_key], kLineI, c.cash_in_key); return;
    case kO: store(kInOutFields, c.cash_outs[c.cash_out_key], kLineO, c.cash_out_key); return;
    case kL: store(kCommentFields, c.comments[c.comment_key], kLineL, c.comment_key); return;
    case kH:
      store(kServiceInfoFields, c.service_infos[c.service_info_key], kLineH, c.service_info_key);
      return;
    case kVD: store(kCancelFields, c.cancel, kLineVD, c.cancel_key); return;
    case kE: {
      // The receipt's number also widens the range of receipt numbers held.
      const auto* field = store(kEndFields, c.end, kLineE, c.end_key);
      if (field && field->number == &sale_end::no) rq_.NoteCheckNumber(Whole(c.end.no));
      return;
    }
  }
}

void Loader::StoreZReportTotal(int code, const XmlValue& value) {
  zvit& z = ZReport();
  switch (control_.element) {
    case kTXS:
      z.has_taxes = true;
      Store(kTaxTotalFields, code, z.taxes[z.tax_key], value);
      return;
    case kZ_M:
      z.has_pays = true;
      Store(kPayTotalFields, code, z.pays[z.pay_key], value);
      return;
    case kIO:
      z.has_rotates = true;
      Store(kRotateFields, code, z.rotates[z.rotate_key], value);
      return;
    case kNC:
      z.has_counts = true;
      Store(kCountFields, code, z.counts[z.count_key], value);
      return;
  }
}

namespace {

void Load(rq& model, control& cursor, const XmlInput& input) {
  Loader loader(model, cursor);
  if (!model.dats.empty() || !model.macs.empty() || model.doc_index != 0) {
    // Documents already held cannot be told apart from ones a refused text would leave: the
    // text is checked whole before it is read.
    ReadXmlEvents(input, loader);
    return;
  }
  // An empty model is read in one pass and put back as it was if the text is refused.
  const rq before = model;
  const int element = cursor.element;
  ReadXmlEventsOrUndo(input, loader, [&] {
    model = before;
    cursor.element = element;
  });
}

}  // namespace

void LoadJournalText(rq& model, control& cursor, std::string_view text) {
  Load(model, cursor, XmlInputOf(text));
}

void LoadJournalText(rq& model, control& cursor, const XmlInput& input) {
  Load(model, cursor, input);
}

}  // namespace morvek
