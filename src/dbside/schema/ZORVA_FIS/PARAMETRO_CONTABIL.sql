-- Named accounting parameters of the installation, numeric ones in VALOR_N
-- ("p$dias_emissao_titulo_avulso": how many days back a title typed by hand may be dated).
CREATE TABLE ZORVA_FIS.PARAMETRO_CONTABIL (
    NOME     VARCHAR2(60) NOT NULL PRIMARY KEY,
    VALOR_N  NUMBER(15,4),
    VALOR_C  VARCHAR2(255)
);
