-- Inconsistencies of a failed accounting posting, listed to the user and then emptied.
CREATE TABLE ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (
    CODIGO_EMPRESA  NUMBER(4),
    DATA            DATE,
    CHAVE           VARCHAR2(100),
    ESPECIE         VARCHAR2(30),
    DOCUMENTO       VARCHAR2(60),
    DESCRICAO_ERRO  VARCHAR2(4000)
);
