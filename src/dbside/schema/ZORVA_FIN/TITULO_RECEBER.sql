-- Receivable titles. A title is settled once DATA_LIQUIDACAO is set.
CREATE TABLE ZORVA_FIN.TITULO_RECEBER (
    SEQUENCIAL_TITULO_RECEBER  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA             NUMBER(4),
    CODIGO_EMPRESA_LOCAL       NUMBER(4),
    CODIGO_CLIENTE             NUMBER(10),
    SEQUENCIAL_ESPECIE_TITULO  NUMBER(10),
    NUMERO_TITULO              VARCHAR2(20),
    ORIGEM                     VARCHAR2(1),
    MANUAL                     NUMBER(1),
    SITUACAO_APROVACAO         VARCHAR2(1),
    CODIGO_INDICE              NUMBER(10),
    DATA_EMISSAO               DATE,
    DATA_VENCIMENTO            DATE,
    DATA_VENCIMENTO_ORIGINAL   DATE,
    VALOR                      NUMBER(15,2),
    VALOR_FECHAMENTO_CAMBIO    NUMBER(15,6),
    NUMERO_TITULO_BANCO        VARCHAR2(30),
    -- The typeable line of the title's boleto, once one was generated.
    LINHA_DIGITAVEL_BOLETO     VARCHAR2(60),
    DATA_LIQUIDACAO            DATE,
    -- How the title is charged, and the bank that charges it.
    CODIGO_ESPECIE_COBRANCA    NUMBER(10),
    CODIGO_BANCO               NUMBER(5),
    -- The outgoing note the title was made for.
    SEQUENCIAL_NOTA            NUMBER(10),
    -- The bank account the boleto is issued on, and its id at the boleto-registration service.
    SEQ_CONTA_CORRENTE_DEFAULT  NUMBER(10),
    ID_INTEGRACAO_PLUGBOLETO    VARCHAR2(60),
    -- The account the title is charged on, the correspondent account it was moved to, and the
    -- authorisation of a Supplier Pay title (whose boleto is the supplier's, never homologated here).
    SEQUENCIAL_CONTA_CORRENTE   NUMBER(10),
    SEQ_CONTA_CORRESPONDENTE    NUMBER(10),
    SUPPLIER_CODIGO_AUTORIZACAO VARCHAR2(60),
    -- Daily interest value, discount percent until DATA_DESCONTO, fine percent, the representative and
    -- the observation of the title.
    MORA_DIARIA                    NUMBER(15,2),
    DESCONTO                       NUMBER(7,4),
    DATA_DESCONTO                  DATE,
    MULTA                          NUMBER(7,4),
    CODIGO_REPRESENTANTE           NUMBER(10),
    OBSERVACAO                     VARCHAR2(4000),
    -- The columns the receivables screens keep on a title.
    CODIGO_CLIENTE_EMITENTE     NUMBER(10),
    CODIGO_EMPENHO              NUMBER(10),
    CODIGO_OBJETO_CUSTO         NUMBER(10),
    ID_ESPECIE_COBRANCA         NUMBER(10),
    BANCO_CORRESPONDENTE        NUMBER(5),
    DATA_LUCRO_PERDA            DATE,
    DESPESAS                    NUMBER(15,2),
    VALOR_RECEBIDO              NUMBER(15,2),
    COMISSAO                    NUMBER(15,2),
    VALOR_LUCRO_PERDA           NUMBER(15,2),
    TERMO_RESPONSABILIDADE      NUMBER(1),
    NUMERO_COBRANCA             NUMBER(10),
    ABATIMENTO                  NUMBER(15,2),
    -- Settlement: when, by whom, how and through which agent.
    DATA_BAIXA                  DATE,
    USUARIO_BAIXA               VARCHAR2(30),
    CODIGO_TIPO_BAIXA           NUMBER(10),
    CODIGO_REPRESENTANTE_BAIXA  NUMBER(10),
    -- The title this one reopens.
    SEQUENCIAL_TITULO_ANTERIOR  NUMBER(10),
    USUARIO_REABERTURA          NUMBER(10),
    DATA_REABERTURA             DATE,
    CODIGO_EMPRESA_ORIGEM       NUMBER(4),
    SEQUENCIAL_COBRANCA         NUMBER(10),
    SEQUENCIAL_NOTA_SAIDA       NUMBER(10),
    SEQUENCIAL_TRANSPORTADORA   NUMBER(10),
    SEQUENCIAL_BORDERO          NUMBER(10),
    SEQUENCIAL_AD               NUMBER(10),
    NUMERO_RECNO_DATAFLEX       NUMBER(10),
    JUSTIFICATIVA               VARCHAR2(2000),
    DATA_COMISSAO               DATE,
    CODIGO_INDICE_LUCRO_PERDA   NUMBER(10),
    DATA_FECHAMENTO_CAMBIO      DATE,
    ID_CONTRATO                 NUMBER(10),
    SEQUENCIAL_ROMANEIO         NUMBER(10),
    DATA_INTEGRACAO             DATE,
    RETORNADO_CARTEIRA_COBRANC  NUMBER(1),
    -- Approval of a manual title: P pending, N waiting, A approved, R refused; null approved.
    DATA_APROVACAO              DATE,
    USUARIO_APROVACAO           VARCHAR2(30),
    USUARIO_CRIACAO             VARCHAR2(30),
    DATA_CRIACAO                DATE,
    -- The remittance type of the account the title was registered through at the boleto service.
    TIPO_REMESSA                VARCHAR2(2)
);
CREATE INDEX ZORVA_FIN.IX_TITULO_RECEBER_CLIENTE ON ZORVA_FIN.TITULO_RECEBER (CODIGO_CLIENTE);
-- The lists' order (due date, then key): the first rows of a list come without a sort of every
-- title, and a due-date period reads its range only.
CREATE INDEX ZORVA_FIN.IX_TITULO_RECEBER_VENCIMENTO ON ZORVA_FIN.TITULO_RECEBER (DATA_VENCIMENTO, SEQUENCIAL_TITULO_RECEBER);
