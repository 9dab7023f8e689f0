#include "edoc/RotinasCertificado.h"

#include "edoc/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

#include "platform/db/Field.h"
#include "platform/text/Format.h"

namespace zorva {

namespace {

// The Corbanda forms: one product line per row from line 20, then the closing block.
void corpoCorbanda(TF_Rel_Nota_Avulsa_Certificado_Inspecao& d)
{
    db::Dataset& q = *d.Q_Relatorio;
    d.LinIni = 20;
    d.Lin = d.LinIni;
    d.Col = 0;
    d.Total_Peso = 0;
    d.Total_Quantidade = 0;
    d.ChecouDiversos = false;
    q.First();
    d.Consignatario_Ini = q.FieldByName(QStringLiteral("CONSIGNATARIO")).AsString();
    d.Destino_Ini = q.FieldByName(QStringLiteral("DESTINO")).AsString();
    for (; !q.Eof(); q.Next()) {
        d.VerificaDiversos();
        const double quantidade = q.FieldByName(QStringLiteral("QUANTIDADE")).AsFloat();
        const double peso = q.FieldByName(QStringLiteral("PESO")).AsFloat();
        d.RDprint1->ImpF(d.Lin, d.Col + 5, text::FormatFloat(QStringLiteral(",0.00"), quantidade));
        d.RDprint1->ImpF(d.Lin, d.Col + 20, q.FieldByName(QStringLiteral("NATUREZA_VOLUME")).AsString());
        d.RDprint1->ImpF(d.Lin, d.Col + 35, q.FieldByName(QStringLiteral("DESCRICAO")).AsString());
        d.RDprint1->ImpF(d.Lin, d.Col + 100, text::FormatFloat(QStringLiteral(",0.000"), peso));
        d.RDprint1->ImpF(d.Lin, d.Col + 120, q.FieldByName(QStringLiteral("MARCA")).AsString());
        d.Total_Quantidade += quantidade;
        d.Total_Peso += peso;
        ++d.Lin;
    }
    q.First();
    if (!d.Memo1->toPlainText().isEmpty())
        d.RDprint1->ImpF(d.Lin + 1, d.Col + 5, TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar(d.Memo1->toPlainText()));
}

void certificadoCorbanda(TF_Rel_Nota_Avulsa_Certificado_Inspecao*& dialogo)
{
    corpoCorbanda(*dialogo);
    dialogo->ImprimeTotaisCertificadoSanitarioCorbanda();
}

void guiaCorbanda(TF_Rel_Nota_Avulsa_Certificado_Inspecao*& dialogo)
{
    corpoCorbanda(*dialogo);
    dialogo->ImprimeTotaisGuiaTransitoCorbanda();
}

struct Rotina {
    const char* nome;
    TRotinaImpressaoCertificado rotina;
};

constexpr Rotina kRotinas[] = {
    {"ex_impressao_certificado_sanitario_corbanda", certificadoCorbanda},
    {"ex_impressao_guia_transito_corbanda", guiaCorbanda},
};

} // namespace

TRotinaImpressaoCertificado RotinaImpressaoCertificado(const QString& nome)
{
    for (const Rotina& r : kRotinas)
        if (nome == QLatin1String(r.nome))
            return r.rotina;
    return nullptr;
}

} // namespace zorva
