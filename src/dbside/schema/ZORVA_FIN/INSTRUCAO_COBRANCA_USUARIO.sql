-- The database users who may give a collection instruction; an instruction without rows here is
-- open to every user (ZORVA_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO).
CREATE TABLE ZORVA_FIN.INSTRUCAO_COBRANCA_USUARIO (
    CODIGO_INSTRUCAO_COBRANCA  NUMBER(10) NOT NULL,
    USUARIO                    VARCHAR2(30) NOT NULL,
    PRIMARY KEY (CODIGO_INSTRUCAO_COBRANCA, USUARIO)
);
