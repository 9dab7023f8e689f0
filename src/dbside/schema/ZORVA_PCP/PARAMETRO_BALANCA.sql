-- The peripheral settings of a company's workstation (scale, bar-code reader, cheque reader:
-- TIPO_LEITOR "S" serial, "L" the line typed).
CREATE TABLE ZORVA_PCP.PARAMETRO_BALANCA (
    CODIGO_EMPRESA         NUMBER(4) NOT NULL,
    ESTACAO                VARCHAR2(50) NOT NULL,
    PORTA_LEITOR           VARCHAR2(100),
    BITS_SEGUNDOS_LEITOR   NUMBER(6),
    BITS_DADOS_LEITOR      NUMBER(1),
    BITS_PARADA_LEITOR     NUMBER(3,1),
    PARIDADE_LEITOR        VARCHAR2(20),
    CONTROLE_FLUXO_LEITOR  VARCHAR2(20),
    TIPO_LEITOR            VARCHAR2(1),
    PRIMARY KEY (CODIGO_EMPRESA, ESTACAO)
);
