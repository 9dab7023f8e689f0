-- The collection instructions given to a receivable title, keyed by SEQUENCIAL_INSTRUCAO_RECEBER
-- (ZORVA_FIN.SQ_INSTRUCAO_TITULO). An instruction reaches the bank with a remittance
-- (NUMERO_REMESSA) and the bank's answer with a return (SEQUENCIAL_RETORNO).
CREATE TABLE ZORVA_FIN.INSTRUCAO_TITULO (
    SEQUENCIAL_INSTRUCAO_RECEBER  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_INSTRUCAO_TITULO        NUMBER(10),
    SEQUENCIAL_TITULO_RECEBER  NUMBER(10),
    CODIGO_INSTRUCAO_COBRANCA  NUMBER(10),
    DATA                       DATE,
    -- The numeric id of the database user who gave it.
    USUARIO                    NUMBER(10),
    COMPLEMENTO                VARCHAR2(30),
    OBSERVACAO                 VARCHAR2(1024),
    SEQ_CONTA_CORRENTE         NUMBER(10),
    DATA_CRIACAO               DATE,
    USUARIO_CRIACAO            VARCHAR2(30),
    NUMERO_REMESSA             NUMBER(10),
    DATA_REMESSA               DATE,
    SEQUENCIAL_RETORNO         NUMBER(10),
    DATA_RETORNO               DATE,
    SITUACAO_APROVACAO         VARCHAR2(1),
    ID_BOLETIM_OCORRENCIA_DEV  NUMBER(10)
);
