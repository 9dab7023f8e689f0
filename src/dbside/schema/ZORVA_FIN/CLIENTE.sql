-- Entities that are clients, with their credit limit.
CREATE TABLE ZORVA_FIN.CLIENTE (
    CODIGO_CLIENTE  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE     NUMBER(10),
    LIMITE_CREDITO  NUMBER(15,2),
    CONSUMIDOR_FINAL  NUMBER(1),
    E_MAIL          VARCHAR2(200),
    -- 2 when the client's credit is analysed by Supplier Pay, with its analysis type.
    FORMA_ANALISE_CREDITO  NUMBER(1),
    ID_TIPO_ANALISE_CREDITO  NUMBER(10),
    -- 1: the client gets a shipping file with each invoice, in the layout ID_LAYOUT_ARQUIVO_EXP_REC.
    ENVIAR_ARQUIVO_EXPEDICAO_EMAIL  NUMBER(1),
    ID_LAYOUT_ARQUIVO_EXP_REC       NUMBER(10),
    -- Where the client's bills go, when not to its address.
    ENDERECO                        VARCHAR2(200),
    ENDERECO_COBRANCA               VARCHAR2(200),
    -- 1: the client's loading lists are sent to the meat-traceability service.
    ATIVO_SAFE_TRACE                NUMBER(1),
    -- The client's registration, its head office (clients are grouped by it), its address and position.
    CGC            VARCHAR2(18),
    CGC_MATRIZ     VARCHAR2(18),
    RAZAO_SOCIAL   VARCHAR2(100),
    NUMERO         VARCHAR2(10),
    BAIRRO         VARCHAR2(60),
    CIDADE         VARCHAR2(60),
    LATITUDE       NUMBER(12,8),
    LONGITUDE      NUMBER(12,8),
    -- The client's sales region, credit situation, own price table, special-discount permission and order limit.
    SEQUENCIAL_REGIAO_VENDA  NUMBER(10),
    SEQUENCIAL_SITUACAO_CLIENTE  NUMBER(10),
    SEQUENCIAL_TABELA_PRECO  NUMBER(10),
    PERMITIR_DESCONTO_ESPECIAL  NUMBER(1),
    LIMITE_PEDIDO  NUMBER(15,2),
    -- The client's state and its registration (printed as "RG" on promissory notes).
    UF                 VARCHAR2(2),
    INSCRICAO_ESTADUAL VARCHAR2(20),
    -- The client's trade name.
    NOME_FANTAZIA  VARCHAR2(100)
);
CREATE INDEX ZORVA_FIN.IX_CLIENTE_ENTIDADE ON ZORVA_FIN.CLIENTE (ID_ENTIDADE);
