-- The boleto log: every boleto PDF produced for a receivable title, newest by DATA_CRIACAO.
-- ORIGEM "M" receivables, "A" invoicing; the eight message lines and the whole instruction text
-- the boleto was printed with.
CREATE TABLE ZORVA_FIN.TITULO_RECEBER_BOLETO (
    ID_TITULO_RECEBER_BOLETO   NUMBER(15) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_RECEBER  NUMBER(10) NOT NULL,
    NOME_ARQUIVO               VARCHAR2(200),
    BOLETO_IMPRESSO            BLOB,
    USUARIO_CRIACAO            VARCHAR2(30),
    DATA_CRIACAO               DATE,
    ORIGEM                     VARCHAR2(1),
    VALOR_BOLETO               NUMBER(15,2),
    JUSTIFICATIVA              VARCHAR2(500),
    LINHA_INSTRUCAO_1          VARCHAR2(70),
    LINHA_INSTRUCAO_2          VARCHAR2(70),
    LINHA_INSTRUCAO_3          VARCHAR2(70),
    LINHA_INSTRUCAO_4          VARCHAR2(70),
    LINHA_INSTRUCAO_5          VARCHAR2(70),
    LINHA_INSTRUCAO_6          VARCHAR2(70),
    LINHA_INSTRUCAO_7          VARCHAR2(70),
    LINHA_INSTRUCAO_8          VARCHAR2(70),
    MENSAGEM_COMPLETA          VARCHAR2(4000)
);
CREATE INDEX ZORVA_FIN.IX_TITULO_RECEBER_BOLETO ON ZORVA_FIN.TITULO_RECEBER_BOLETO (SEQUENCIAL_TITULO_RECEBER);
