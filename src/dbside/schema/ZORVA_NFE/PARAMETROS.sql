-- Electronic-document parameters of each company. IDENTIFICACAO_AMBIENTE_CTE: 1 production,
-- 2 homologation.
CREATE TABLE ZORVA_NFE.PARAMETROS (
    CODIGO_EMPRESA              NUMBER(4) NOT NULL PRIMARY KEY,
    VERSAO_CTE_MODAL            VARCHAR2(10),
    IDENTIFICACAO_AMBIENTE_CTE  NUMBER(1),
    -- Electronic-document manager server: address, credentials of its Cookie, answer delimiter.
    EDOC_HOST                   VARCHAR2(100),
    EDOC_PORTA                  VARCHAR2(10),
    EDOC_GRUPO                  VARCHAR2(60),
    EDOC_USUARIO                VARCHAR2(60),
    EDOC_SENHA                  VARCHAR2(100),
    EDOC_DELIMITADOR            VARCHAR2(5),
    EDOC_SERIE_SCAN             NUMBER(3),
    EDOC_MOTIVOS_CONTINGENCIA   VARCHAR2(4000),
    IMPRESSORAS_EDOC            VARCHAR2(4000),
    QTD_DIAS_NOTIFICACAO        NUMBER(4),
    IDENTIFICACAO_AMBIENTE_NFE  NUMBER(1),
    -- Technical responsible of the layouts (CSRT id and whether its hash is sent).
    CNPJ_RESP_TECNICO           VARCHAR2(14),
    NOME_RESP_TECNICO           VARCHAR2(60),
    EMAIL_RESP_TECNICO          VARCHAR2(100),
    FONE_RESP_TECNICO           VARCHAR2(14),
    ID_CSRT_RESP_TECNICO        VARCHAR2(3),
    ENVIA_HASH_RESP_TECNICO     NUMBER(1),
    ATIVA_CONTROLE_EPEC         NUMBER(1),
    CONTROLE_EPEC_INTERVALO     NUMBER(4),
    -- NF-e layout version ("4.00", "3.10") and the issuing program's version (verProc).
    VERSAO_XML                  VARCHAR2(10),
    VERSAO_PROCEDIMENTO         VARCHAR2(20),
    -- The approximate tax burden on services (percent, IBPT table) shown on the NFS-e.
    PERCENTUAL_APROX_TRIBUTOS_NFSE  NUMBER(5,2)
);
