-- Suppliers, with the bank account and PIX key their payments go to. SITUACAO: A active, I inactive. SITUACAO_FINANCEIRA: B blocked for payments
-- (read through ZORVA_MAT.SITUACAO_FORNECEDOR), else free. ID_ENTIDADE: the supplier's entity.
CREATE TABLE ZORVA_MAT.FORNECEDOR (
    CODIGO_FORNECEDOR           NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ENTIDADE                 NUMBER(10),
    RAZAO_SOCIAL                VARCHAR2(100),
    TIPO_PESSOA                 VARCHAR2(1),
    CGC                         VARCHAR2(20),
    CODIGO_BANCO                NUMBER(5),
    CODIGO_AGENCIA              VARCHAR2(10),
    DIGITO_AGENCIA              VARCHAR2(2),
    CONTA_CORRENTE_FORNECEDOR   VARCHAR2(20),
    DIGITO_CONTA_CORRENTE       VARCHAR2(2),
    TIPO_CONTA                  VARCHAR2(2),
    TIPO_CHAVE                  VARCHAR2(2),
    CHAVE_PIX                   VARCHAR2(100),
    NOME_FANTASIA                VARCHAR2(100),
    SITUACAO                     VARCHAR2(1),
    SITUACAO_FINANCEIRA          VARCHAR2(1),
    -- Where the supplier is and how to reach him, as the payment receipts print it.
    ENDERECO                     VARCHAR2(100),
    NUMERO                       VARCHAR2(10),
    CIDADE                       VARCHAR2(60),
    UF                           VARCHAR2(2),
    FONE                         VARCHAR2(20)
);
