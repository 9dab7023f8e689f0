-- Global settings of the ERP: one row, one column per setting.
CREATE TABLE ZORVA.CONFIG_ZORVA (
    MOEDA_NACIONAL            NUMBER(10),
    MASCARA_CPF               VARCHAR2(20),
    MASCARA_CNPJ              VARCHAR2(20),
    UTILIZA_WEBSERVICE_CEP    VARCHAR2(1),
    CONDICAO_PAGAMENTO_VISTA  NUMBER(10),
    CODIGO_FUNCAO_MOTORISTA   NUMBER(10),
    CODIGO_PAIS_EMPRESA       NUMBER(4),
    -- What the protocol of an NFS-e key typed by hand ends with after its date (the NFS-e
    -- manager's format and the municipality's code); "_1_2705101" when null.
    NFSE_SUFIXO_PROTOCOLO     VARCHAR2(30),
    -- The print routines of the transit guide and of the sanitary certificate, and the billing method.
    IMPRIME_GUIA_TRANSITO         VARCHAR2(100),
    IMPRIME_CERTIFICADO_INSPECAO  VARCHAR2(100),
    CALCULO_FATURAMENTO           VARCHAR2(20),
    -- The duplicate print of the documents button: blank none, "PADRAO" the standard one, else
    -- the name of a customer print routine.
    IMPRIME_DUPLICATA         VARCHAR2(60),
    -- Payables: the academic origin, the approval of payments, data replication, the unified chart of
    -- accounts, the payment receipt button, the audit trail (1 on) and the first foreign currency.
    UTILIZA_ACADEMICO         NUMBER(1),
    APROVACAO_PAGAMENTO       NUMBER(1),
    UTILIZA_REPLICACAO_DADOS  NUMBER(1),
    PLANO_CONTAS_UNIFICADO    NUMBER(1),
    RECIBO_TITULO_PAGAR       NUMBER(1),
    ATIVA_LOG_AUDITORIA       NUMBER(1),
    MOEDA_ESTRANGEIRA1        NUMBER(10),
    -- How interest and fines are computed ("METODO_C": interest as a daily percentage).
    CALCULO_MORA                   VARCHAR2(20),
    CALCULO_MULTA                  VARCHAR2(20),
    -- 1 checks the CPF or CNPJ of the favoured party of an electronic payment.
    VALIDAR_CNPJ_CPF          NUMBER(1),
    -- 1: accounts and titles belong to a local company (branch).
    UTILIZA_EMPRESA_LOCAL     NUMBER(1),
    -- 1: a title names the bank account that charges it.
    CONTA_CORRENTE_TITULO_RECEBER  NUMBER(1),
    CONTROLA_LUCRO_PERDA      NUMBER(1),
    CODIGO_COOPERATIVA        NUMBER(10),
    UTILIZA_EMITENTE_TITULO   NUMBER(1),
    FILTRA_AGENTE_TITULO_RECEBER  NUMBER(1),
    -- 1: every new order gets its occurrence row at once; the most items an order takes.
    CONTROLA_NUMERACAO_PEDIDO  NUMBER(1),
    LIMITE_ITENS_PEDIDO  NUMBER(5),
    -- The boleto-registration service: its two base addresses and the three header values.
    PLUGBOLETO_URL            VARCHAR2(300),
    PLUGBOLETO_URL_IMPRESSAO  VARCHAR2(300),
    PLUGBOLETO_CNPJ_SH        VARCHAR2(14),
    PLUGBOLETO_TOKEN_SH       VARCHAR2(64),
    PLUGBOLETO_CNPJ_CEDENTE   VARCHAR2(14),
    -- The CobreBemX component's e-mail defaults: SMTP user and password, bar-code image and logo URLs.
    COBREBEMX_SMTP_USUARIO    VARCHAR2(100),
    COBREBEMX_SMTP_SENHA      VARCHAR2(100),
    COBREBEMX_URL_IMAGENS     VARCHAR2(300),
    COBREBEMX_URL_LOGOTIPO    VARCHAR2(300),
    -- The second foreign currency, and 1 when settlements are counted in the currency they were
    -- paid in rather than the foreign currencies above.
    MOEDA_ESTRANGEIRA2        NUMBER(10),
    CONTA_MOEDA_INTERNACIONAL NUMBER(1),
    -- The layout of the payables' payment receipts ("LAYOUT_B" to "LAYOUT_F"; any other: A).
    IMPRIME_RECIBO_PAGAR      VARCHAR2(20),
    -- 1: a bank movement's key is drawn before it is written and proposed as its document, and a
    -- document already used on the same account and species is refused.
    GERA_DOC_SEQUENCIAL_BANCARIO  NUMBER(1),
    -- 1: cheques of a settlement are read from the workstation's CMC-7 reader.
    UTILIZA_LEITOR_CHEQUE  NUMBER(1),
    -- 1 when orders are priced from the price tables; 'T' when an item's table value is the
    -- table's own rather than its minimum price.
    UTILIZA_TABELA_PRECO  NUMBER(1),
    VALOR_UNITARIO_TABELA_PRECO  VARCHAR2(1),
    -- From this day on, a payable title of an inbound invoice takes its cost split from the
    -- invoice's, which is where the split is adjusted.
    DATA_SISTEMA_CUSTO_NE  DATE
);
