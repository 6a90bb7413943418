# PDF from Ruby: pdfbuf hands the document kept in memory back as a String,
# and bookmarks reach the file with their titles as given.
require_relative "test_helper"

class PdfTest < KavrixTest
  def plot_in_memory
    library_output do
      Kavrix.pdfmod("on", "buff")
      Kavrix.metafl("pdf")
      Kavrix.kavini
      Kavrix.pdfmrk("Résumé (draft)", "chap")
      Kavrix.line(100, 100, 2000, 1500)
      Kavrix.kavfin
    end
  end

  def test_pdfbuf_returns_the_document_once
    requires :pdfbuf, :pdfmrk, :pdfmod, :metafl, :kavini, :kavfin, :line
    plot_in_memory
    pdf = Kavrix.pdfbuf
    assert_kind_of String, pdf
    assert pdf.start_with?("%PDF-1.3\n")
    assert pdf.end_with?("%%EOF\n")
    assert_includes pdf.b, "/Title (R\\303\\251sum\\303\\251 \\(draft\\))".b
    second = nil
    output = library_output { second = Kavrix.pdfbuf }
    assert_empty second.to_s
    assert_match(/Warning 129: Internal PDF buffer is empty in pdfbuf!/, output)
  end
end
