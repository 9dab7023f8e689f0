/*
 * Rebuilds a processed CT-e as XML text from the TX2 lines it was sent in. lerBlocos sorts the
 * lines into the main block and the repeated blocks, cteProcDoTx2 walks the kPrincipal table and
 * collects a path and a value for each tag it finds there, and escreverElementos turns those pairs
 * into nested elements. The order of the elements comes from the tables, not from the order of the
 * lines, and a tag that no table names gets no element. The authorisation part is filled from the
 * stored document instead of the TX2. No state is kept between calls.
 */
#include "FakeManagerCte.h"

#include <QList>
#include <QPair>

namespace zorva::fakes {

namespace {

// Where each tag of the CT-e's main block goes: the element's path inside infCte.
struct Destino {
    // The tag as the TX2 spells it, matched with regard to case. In kPrincipal a leading "#" marks
    // the place of a repeated block and the rest is the block's name; in kBlocos the form is
    // "block:tag".
    const char* tag;
    // Segments are separated by "/", and the last one is the element itself; in kBlocos it is a
    // single name inside the block's group.
    const char* caminho;
};

// Rows are written in this order, and rows that share a group must stay next to each other: the
// writer closes a group as soon as a path leaves it, so a stray "ide/..." row after "emit/..."
// would open a second ide.
const Destino kPrincipal[] = {
    {"cUF_5", "ide/cUF"}, {"cCT_6", "ide/cCT"}, {"CFOP_7", "ide/CFOP"}, {"natOp_8", "ide/natOp"},
    {"mod_10", "ide/mod"}, {"serie_11", "ide/serie"}, {"nCT_12", "ide/nCT"}, {"dhEmi_13", "ide/dhEmi"},
    {"tpImp_14", "ide/tpImp"}, {"tpEmis_15", "ide/tpEmis"}, {"cDV_16", "ide/cDV"}, {"tpAmb_17", "ide/tpAmb"},
    {"tpCTE_18", "ide/tpCTe"}, {"procEmi_19", "ide/procEmi"}, {"verProc_20", "ide/verProc"},
    {"cMunEnv_672", "ide/cMunEnv"}, {"xMunEnv_673", "ide/xMunEnv"}, {"UFEnv_674", "ide/UFEnv"}, {"modal_25", "ide/modal"},
    {"tpServ_26", "ide/tpServ"}, {"cMunIni_27", "ide/cMunIni"}, {"xMunIni_28", "ide/xMunIni"}, {"UFini_29", "ide/UFIni"},
    {"cMunFim_30", "ide/cMunFim"}, {"xMunFim_31", "ide/xMunFim"}, {"UFFim_32", "ide/UFFim"}, {"retira_33", "ide/retira"},
    {"indIEToma_1406", "ide/indIEToma"}, {"toma_36", "ide/toma3/toma"}, {"toma_38", "ide/toma4/toma"},
    {"cnpj_39", "ide/toma4/CNPJ"}, {"IE_41", "ide/toma4/IE"}, {"xNome_42", "ide/toma4/xNome"},
    {"xlgr_46", "ide/toma4/enderToma/xLgr"}, {"nro_47", "ide/toma4/enderToma/nro"},
    {"xBairro_49", "ide/toma4/enderToma/xBairro"}, {"cMun_50", "ide/toma4/enderToma/cMun"},
    {"xMun_51", "ide/toma4/enderToma/xMun"}, {"cep_52", "ide/toma4/enderToma/CEP"}, {"uf_53", "ide/toma4/enderToma/UF"},
    {"cPais_54", "ide/toma4/enderToma/cPais"}, {"xPais_55", "ide/toma4/enderToma/xPais"},
    {"xObs_87", "compl/xObs"},
    {"cnpj_95", "emit/CNPJ"}, {"ie_96", "emit/IE"}, {"xNome_97", "emit/xNome"}, {"xFant_98", "emit/xFant"},
    {"xLgr_100", "emit/enderEmit/xLgr"}, {"nro_101", "emit/enderEmit/nro"}, {"xBairro_103", "emit/enderEmit/xBairro"},
    {"cMun_104", "emit/enderEmit/cMun"}, {"xMun_105", "emit/enderEmit/xMun"}, {"cep_106", "emit/enderEmit/CEP"},
    {"uf_107", "emit/enderEmit/UF"}, {"fone_110", "emit/enderEmit/fone"}, {"CRT_1573", "emit/CRT"},
    {"cnpj_112", "rem/CNPJ"}, {"cpf_113", "rem/CPF"}, {"ie_114", "rem/IE"}, {"xNome_115", "rem/xNome"},
    {"fone_117", "rem/fone"}, {"xLgr_119", "rem/enderReme/xLgr"}, {"nro_120", "rem/enderReme/nro"},
    {"xBairro_122", "rem/enderReme/xBairro"}, {"cMun_123", "rem/enderReme/cMun"}, {"xMun_124", "rem/enderReme/xMun"},
    {"cep_125", "rem/enderReme/CEP"}, {"uf_126", "rem/enderReme/UF"}, {"cPais_127", "rem/enderReme/cPais"},
    {"xPais_128", "rem/enderReme/xPais"}, {"email_604", "rem/email"},
    {"cnpj_199", "dest/CNPJ"}, {"cpf_200", "dest/CPF"}, {"ie_201", "dest/IE"}, {"xNome_202", "dest/xNome"},
    {"fone_203", "dest/fone"}, {"xLgr_206", "dest/enderDest/xLgr"}, {"nro_207", "dest/enderDest/nro"},
    {"xBairro_209", "dest/enderDest/xBairro"}, {"cMun_210", "dest/enderDest/cMun"}, {"xMun_211", "dest/enderDest/xMun"},
    {"cep_212", "dest/enderDest/CEP"}, {"uf_213", "dest/enderDest/UF"}, {"cPais_214", "dest/enderDest/cPais"},
    {"xPais_215", "dest/enderDest/xPais"}, {"email_608", "dest/email"},
    {"vTPrest_228", "vPrest/vTPrest"}, {"vRec_229", "vPrest/vRec"},
    {"#Comp", "vPrest/Comp"},
    {"cst_609", "imp/ICMS/ICMS00/CST"}, {"vBC_610", "imp/ICMS/ICMS00/vBC"}, {"pICMS_611", "imp/ICMS/ICMS00/pICMS"},
    {"vICMS_612", "imp/ICMS/ICMS00/vICMS"},
    {"vCarga_671", "infCTeNorm/infCarga/vCarga"}, {"proPred_271", "infCTeNorm/infCarga/proPred"},
    {"#infQ", "infCTeNorm/infCarga/infQ"},
    {"#InfNFe", "infCTeNorm/infDoc/infNFe"},
    {"rntrc_305", "infCTeNorm/infModal/rodo/RNTRC"},
    {"CNPJ_471", "infRespTec/CNPJ"}, {"xContato_472", "infRespTec/xContato"}, {"email_473", "infRespTec/email"},
    {"fone_474", "infRespTec/fone"},
};

// The repeated blocks: their tags, by the element they go to inside the block's group.
const Destino kBlocos[] = {
    {"Comp:xNome_231", "xNome"}, {"Comp:vComp_232", "vComp"},
    {"infQ:cUnid_274", "cUnid"}, {"infQ:tpMed_275", "tpMed"}, {"infQ:qCarga_276", "qCarga"},
    {"InfNFe:chave_156", "chave"}, {"InfNFe:pin_157", "PIN"},
};

// The ampersand has to go first; replaced later, it would also hit the ampersands of the entities
// just written and escape them twice. The text is taken by value because replace() edits it in
// place.
QString escapado(QString texto)
{
    return texto.replace(u'&', QLatin1String("&amp;")).replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;"))
        .replace(u'"', QLatin1String("&quot;"));
}

// Tag=value lines of the main block and of each repeated block, as received.
struct Blocos {
    // Duplicate tags are all kept here, in the order received.
    QList<QPair<QString, QString>> principal;
    // One entry for each "incluir" line other than the CTe's, so two infQ blocks are two entries
    // with the same name.
    QList<QPair<QString, QList<QPair<QString, QString>>>> repetidos; // block name, its lines
};

// Follows one open block at a time. "incluirCTe", "cUF_5=35", "salvarCTe", "incluirinfQ",
// "cUnid_274=01" gives the main block one pair and one infQ entry with one pair.
Blocos lerBlocos(const QStringList& doc)
{
    Blocos b;
    QString bloco;
    for (const QString& linha : doc) {
        if (linha.startsWith(QLatin1String("incluir"))) {
            bloco = linha.mid(7);
            // The CTe's own lines go to the main list, so it needs no entry among the repeated
            // blocks.
            if (bloco != QLatin1String("CTe"))
                b.repetidos.append({bloco, {}});
            continue;
        }
        if (linha.startsWith(QLatin1String("salvar"))) {
            // Whatever name follows "salvar", the open block ends and no outer block is resumed:
            // lines up to the next "incluir" are ignored.
            bloco.clear();
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        // Skips a line without "=" (-1), one with an empty tag (0), and a line outside a block.
        if (igual <= 0 || bloco.isEmpty())
            continue;
        // Cut at the first "=", so "xObs_87=a=b" keeps the value "a=b".
        const QPair<QString, QString> valor{linha.left(igual), linha.mid(igual + 1)};
        // In the other branch last() is the open block's entry, because that entry was appended
        // when the block's name was set.
        if (bloco == QLatin1String("CTe"))
            b.principal << valor;
        else
            b.repetidos.last().second << valor;
    }
    return b;
}

// Writes the elements of (path, value) pairs in their order, opening and closing the groups the
// paths name; a path segment "name#n" is the n-th instance of a repeated group.
QString escreverElementos(const QList<QPair<QStringList, QString>>& elementos)
{
    QString xml;
    // The groups still open, outermost first, with their "#n" suffix kept so that two instances
    // compare as different.
    QStringList abertos;
    auto nome = [](const QString& segmento) { return segmento.section(u'#', 0, 0); };
    for (const auto& [caminho, valor] : elementos) {
        const QStringList grupos = caminho.mid(0, caminho.size() - 1);
        // Counts the leading groups shared with the previous element. Going from
        // vPrest/Comp#1/vComp to vPrest/Comp#2/xNome it is 1: vPrest stays open while Comp is
        // closed and opened again.
        qsizetype comum = 0;
        while (comum < abertos.size() && comum < grupos.size() && abertos[comum] == grupos[comum])
            ++comum;
        while (abertos.size() > comum)
            xml += QStringLiteral("</") + nome(abertos.takeLast()) + u'>';
        for (qsizetype i = comum; i < grupos.size(); ++i) {
            xml += u'<' + nome(grupos[i]) + u'>';
            abertos << grupos[i];
        }
        const QString elemento = nome(caminho.last());
        xml += u'<' + elemento + u'>' + escapado(valor) + QStringLiteral("</") + elemento + u'>';
    }
    while (!abertos.isEmpty())
        xml += QStringLiteral("</") + nome(abertos.takeLast()) + u'>';
    return xml;
}

} // namespace

QString cteProcDoTx2(const QStringList& doc, const FakeManagerDocument& d)
{
    const Blocos blocos = lerBlocos(doc);
    QList<QPair<QStringList, QString>> elementos;
    for (const Destino& destino : kPrincipal) {
        const QString tag = QString::fromLatin1(destino.tag);
        const QStringList caminho = QString::fromLatin1(destino.caminho).split(u'/');
        if (!tag.startsWith(u'#')) {
            // The first line with the tag wins. A tag sent with an empty value still gives an
            // empty element, while a tag not sent gives none.
            for (const auto& [nome, valor] : blocos.principal)
                if (nome == tag) {
                    elementos.append({caminho, valor});
                    break;
                }
            continue;
        }
        int instancia = 0;
        for (const auto& [bloco, linhas] : blocos.repetidos) {
            if (bloco != tag.mid(1))
                continue;
            ++instancia;
            QStringList grupo = caminho;
            // Without the number, the fields of two infQ blocks would share the same path and end
            // up inside a single infQ element.
            grupo.last() += u'#' + QString::number(instancia);
            // The table is the outer loop, so a block's fields come out in the table's order even
            // when the TX2 sent them in another.
            for (const Destino& campo : kBlocos)
                for (const auto& [nome, valor] : linhas)
                    if (bloco + u':' + nome == QLatin1String(campo.tag))
                        elementos.append({grupo + QStringList{QString::fromLatin1(campo.caminho)}, valor});
        }
    }
    // Stands when the TX2 has no versao_2; unlike the table lookup above, the last such line wins.
    QString versao = QStringLiteral("4.00");
    QString ambiente;
    for (const auto& [nome, valor] : blocos.principal) {
        if (nome == QLatin1String("versao_2"))
            versao = valor;
        if (nome == QLatin1String("tpAmb_17"))
            ambiente = valor;
    }
    return QStringLiteral("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"") + escapado(versao)
        + QStringLiteral("\"><CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"") + escapado(versao)
        + QStringLiteral("\" Id=\"CTe") + d.chave + QStringLiteral("\">") + escreverElementos(elementos)
        + QStringLiteral("</infCte></CTe><protCTe versao=\"") + escapado(versao) + QStringLiteral("\"><infProt><tpAmb>")
        + escapado(ambiente) + QStringLiteral("</tpAmb><chCTe>") + d.chave + QStringLiteral("</chCTe><dhRecbto>")
        + escapado(d.dtAutorizacao) + QStringLiteral("</dhRecbto><nProt>") + escapado(d.protocolo)
        + QStringLiteral("</nProt><cStat>") + escapado(d.cstat) + QStringLiteral("</cStat><xMotivo>") + escapado(d.motivo)
        + QStringLiteral("</xMotivo></infProt></protCTe></cteProc>");
}

} // namespace zorva::fakes
