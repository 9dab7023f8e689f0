#include "DialogosCte.h"

#include "U_CteApoio.h"

#include "shell/C_Global_Form5.h"
#include "shell/C_PesquisaGlobal5.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Guard.h"

#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zorva {

void ExecutaComando(TF_DetailGrid5& editor, db::Dataset& dados, TComandoRegistro comando)
{
    switch (comando) {
    case TComandoRegistro::Novo:
        editor.NovoRegistro(dados);
        break;
    case TComandoRegistro::Altera:
        editor.AlteraRegistro(dados);
        break;
    case TComandoRegistro::Exclui:
        editor.ExcluiRegistro(dados, true, 0);
        break;
    }
}

void Reabre(db::Dataset& dados)
{
    dados.Close();
    dados.Open();
}

void HabilitaAlteraExclui(const db::Dataset& lista, QWidget* altera, QWidget* exclui)
{
    const bool temLinhas = lista.Active() && !lista.IsEmpty();
    altera->setEnabled(temLinhas);
    exclui->setEnabled(temLinhas);
}

LinhasCampos::LinhasCampos(QWidget& form)
{
    painel_ = new QWidget(&form);
    grade_ = new QGridLayout(painel_);
    FormColumn(form).addWidget(painel_);
}

void LinhasCampos::adiciona(const QString& rotulo, std::initializer_list<QWidget*> controles)
{
    grade_->addWidget(new ui::TLabel(grade_->parentWidget(), {}, rotulo), linha_, 0);
    int coluna = 1;
    for (QWidget* controle : controles)
        grade_->addWidget(controle, linha_, coluna++);
    ++linha_;
}

void LinhasCampos::adicionaLargo(QWidget* controle)
{
    grade_->addWidget(controle, linha_++, 0, 1, -1);
}

ui::TDBEdit* CampoDados(QWidget* pai, const QString& nome, db::DataSource* fonte, const QString& campo)
{
    auto* edit = new ui::TDBEdit(pai, nome);
    edit->setDataSource(fonte);
    edit->setDataField(campo);
    return edit;
}

ui::TDBText* TextoDados(QWidget* pai, const QString& nome, db::DataSource* fonte, const QString& campo)
{
    auto* texto = new ui::TDBText(pai, nome);
    texto->setDataSource(fonte);
    texto->setDataField(campo);
    return texto;
}

ui::TSpeedButton* BotaoPesquisa(QWidget* pai, const QString& nome)
{
    auto* botao = new ui::TSpeedButton(pai, nome, QStringLiteral("..."));
    botao->setFixedWidth(24);
    return botao;
}

bool EmBranco(const db::Field& campo)
{
    return campo.AsString().trimmed().isEmpty();
}

void DefineSeEditando(db::Field& campo, const QVariant& valor)
{
    if (db::IsEditState(campo.DataSet().State()))
        campo.SetValue(valor);
}

void PesquisaParaCampo(const QString& sql, ui::TDBEdit* edit, bool executaSaida)
{
    constexpr int kContendo = 3;
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, kContendo, pgWordSearch, QString());
    if (auto* form = qobject_cast<ui::TForm*>(edit->window()))
        FocaControle(*form, edit);
    if (escolhido.isNull() || !edit->Field())
        return;
    edit->Field()->SetValue(escolhido);
    if (executaSaida)
        ui::notify(edit->OnExit, edit);
}

void FocaDepois(QWidget* controle)
{
    QMetaObject::invokeMethod(
        controle,
        [alvo = QPointer<QWidget>(controle)] {
            if (auto* form = alvo ? qobject_cast<ui::TForm*>(alvo->window()) : nullptr)
                ui::guarded([&] { FocaControle(*form, alvo); });
        },
        Qt::QueuedConnection);
}

} // namespace zorva
